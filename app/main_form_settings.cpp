// TMainForm's settings and version commands: each opening builds a new
// dialog owned by the main window, shows it modally and releases it when
// it closes, however it closes.
#include "app/main_form.h"
#include "settings/about_box.h"
#include "settings/config_form.h"

namespace kelvash::app {

void TMainForm::Config1Click()
{
    settings::TConfigForm form(*this);
    form.exec();
}

void TMainForm::About1Click()
{
    settings::TAboutBox box(this);
    box.exec();
}

}  // namespace kelvash::app
