// Asking the user a question that Yes or No answers: the toolkit's message dialog, or in tests
// a hook that answers in the dialog's place.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

using QuestionHook = std::function<bool(const wxString& title, const wxString& question)>;
void SetQuestionHook(QuestionHook hook);

// Shows a message dialog with Yes and No (child of `parent`, No the default, so that Enter
// changes nothing) and returns whether the answer was Yes.
bool AskYesNo(wxWindow* parent, const wxString& title, const wxString& question);
