// Test support: what the toolkit's error log reports, collected while the object lives,
// instead of shown in a message box.
#pragma once

#include <wx/log.h>

#include <string>
#include <vector>

namespace logsupport {

class CaptureLog : public wxLog {
public:
    CaptureLog() : m_old(wxLog::SetActiveTarget(this)) {}
    ~CaptureLog() override { wxLog::SetActiveTarget(m_old); }
    std::vector<std::string> errors;

protected:
    // The message as the program gave it, without the time stamp of the log's text.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Error) errors.push_back(text.ToStdString());
    }

private:
    wxLog* m_old;
};

}  // namespace logsupport
