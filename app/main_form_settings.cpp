// TMainForm's settings and version commands: each opening builds a new
// dialog owned by the main window, shows it modally and releases it when
// it closes, however it closes. And the case of the digits the window
// shows digests in, an option of the settings dialog.
#include "app/file_list_model.h"
#include "app/main_form.h"
#include "core/digest_case.h"
#include "settings/about_box.h"
#include "settings/config_form.h"

namespace kelvash::app {

void TMainForm::Config1Click()
{
    settings::TConfigForm form(*this);
    form.exec();
}

void TMainForm::SetLowerCaseDigests(bool lower)
{
    lowerCaseDigests_ = lower;
    NextGrid1Model->SetLowerCaseDigests(lower);
}

std::vector<FileRow> TMainForm::RowsAsShown() const { return RowsInDigestCase(files_.Rows(), lowerCaseDigests_); }

FileRow TMainForm::RowAsShown(const FileRow& row) const
{
    FileRow shown = row;
    shown.hash = DigestAsShown(row.hash);
    return shown;
}

std::string TMainForm::DigestAsShown(const std::string& digest) const
{
    return DigestInCase(digest, lowerCaseDigests_);
}

void TMainForm::About1Click()
{
    settings::TAboutBox box(this);
    box.exec();
}

}  // namespace kelvash::app
