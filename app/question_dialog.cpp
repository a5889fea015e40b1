/*
 * Asks a Yes or No question, handing it to a hook set by SetQuestionHook when there is one, so
 * tests answer without a modal dialog.
 */
#include "app/question_dialog.h"

#include "app/dialog_hook.h"

#include <wx/msgdlg.h>

void SetQuestionHook(QuestionHook hook) { DialogHook<QuestionHook>() = std::move(hook); }

bool AskYesNo(wxWindow* parent, const wxString& title, const wxString& question) {
    if (DialogHook<QuestionHook>()) return DialogHook<QuestionHook>()(title, question);
    wxMessageDialog dialog(parent, question, title, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return dialog.ShowModal() == wxID_YES;
}
