// The About box TAboutBox ("バージョン情報"): title, version, credits, the
// user's full name, and the implementation each algorithm runs here.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kelvash::settings {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // ownerName gives the name LUser shows; it is asked at every opening.
    explicit TAboutBox(QWidget* parent, std::function<std::string()> ownerName = DefaultOwnerName());

    QFrame* Panel2 = nullptr;       // left: the picture
    QLabel* Image1 = nullptr;       // 93 x 213
    QFrame* Panel1 = nullptr;       // right: the texts
    QLabel* Label1 = nullptr;       // Kelvash v2
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* LUser = nullptr;        // 使用者名： and the owner name
    QLabel* Credits[4] = {};
    QLabel* EnginesHeading = nullptr;  // 実装:
    QScrollArea* EngineList = nullptr; // scrolls Engines in the room under the credits
    QLabel* Engines = nullptr;      // the implementation of each algorithm, in two columns
    QPushButton* Btn1 = nullptr;    // 閉じる

    void Btn1Click();

    // The full name of the account running the program.
    static std::function<std::string()> DefaultOwnerName();

private:
    void FormCreate(const std::string& ownerName);
};

}  // namespace kelvash::settings
