/*
 * Builds the fixed-size About dialog: a left pane with the picture rendered from SVG, and a sunken
 * right pane. That pane stacks title, product, version, owner name, four credit lines and a
 * scrolling two-column table of the engines in use. Under both sits a strip with the close button.
 * The owner name comes from the function passed in, called once at the end of construction through
 * FormCreate.
 */
#include "settings/about_box.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "digest/engines_in_use.h"
#include "gui/display_string.h"
#include "platform/posix/account.h"
#include "platform/qt/fonts.h"
#include "settings/credits.h"

namespace kelvash::settings {

namespace {

// Also the rectangle centred on the primary screen, so setFixedSize and setGeometry agree.
constexpr QSize kClientSize(368, 251);
constexpr QSize kPictureSize(93, 213);

QLabel* Label(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so a name or credit holding < or & shows as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The picture drawn from its SVG at the screen's pixel density.
QPixmap Picture(qreal ratio)
{
    // At ratio 2 the pixmap is 186 x 426 pixels and, with the ratio set below, still lays out as
    // 93 x 213.
    QPixmap pixmap(kPictureSize * ratio);
    // Transparent first, so the SVG's empty areas show the pane behind it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/pictures/about.svg"));
    QPainter painter(&pixmap);
    svg.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// "CRC-32 vpclmul-avx512" and the others in two columns, in the order of
// the algorithm list down the first column and on down the second; no
// entry breaks inside.
QString EnginesTable()
{
    const std::vector<EngineInUse> engines = EnginesInUse();
    // Rows round up: five engines give three rows, the first column holding entries 0, 1, 2 and
    // the second 3, 4, so row 0 is entries 0 and 3 and the last row has one cell.
    const size_t rows = (engines.size() + 1) / 2;
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (size_t r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (size_t i = r; i < engines.size(); i += rows) {
            const EngineInUse& e = engines[i];
            const QString implementation =
                QString::fromUtf8(e.implementation.data(), static_cast<qsizetype>(e.implementation.size()));
            const QString item = QString::fromStdString(e.algorithm) + QLatin1Char(' ') + implementation;
            // A gap after the first column only.
            const QString gap = i < rows ? QStringLiteral(" padding-right:8px;") : QString();
            // white-space:pre keeps each entry on one line; the entry is HTML-escaped since the
            // label shows rich text.
            html += QStringLiteral("<td style=\"white-space:pre;%1\">%2</td>").arg(gap, item.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

}  // namespace

std::function<std::string()> TAboutBox::DefaultOwnerName() { return posix::CurrentUserFullName; }

TAboutBox::TAboutBox(QWidget* parent, std::function<std::string()> ownerName) : QDialog(parent)
{
    setWindowTitle(tr("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont());
    setFixedSize(kClientSize);

    // 95 + the rest across, 215 + 36 down: the picture and its border fill
    // the left pane's height exactly.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    layout->addLayout(top, 1);

    Panel2 = new QFrame(this);
    Panel2->setFixedWidth(95);
    auto* pictureLayout = new QVBoxLayout(Panel2);
    // A one-pixel margin each side: 93 + 2 = 95, the panel's fixed width, and 213 + 2 = 215 down.
    pictureLayout->setContentsMargins(1, 1, 1, 1);
    Image1 = new QLabel(Panel2);
    Image1->setFixedSize(kPictureSize);
    Image1->setPixmap(Picture(devicePixelRatioF()));
    pictureLayout->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(Panel2);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    auto* texts = new QVBoxLayout(Panel1);
    texts->setContentsMargins(8, 6, 6, 6);
    texts->setSpacing(1);  // tight, to leave the engines more room
    Label1 = Label(Panel1, QStringLiteral("Kelvash v2"));
    QFont title = qt::DigestFont(19);
    title.setBold(true);
    Label1->setFont(title);
    ProductName = Label(Panel1, tr("製品名"));
    Version = Label(Panel1, tr("バージョン   2.0.0"));
    LUser = Label(Panel1, QString());
    LUser->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (QLabel* l : {Label1, ProductName, Version, LUser}) texts->addWidget(l);
    for (int i = 0; i < 4; ++i) {
        Credits[i] = Label(Panel1, tr(kCredits[i]));
        texts->addWidget(Credits[i]);
    }
    // Fourteen engines do not fit under the credits: they scroll in the
    // room left, under their heading.
    QFont small = font();
    small.setPixelSize(10);
    // Trimmed after translation, so a trailing blank in the text or its translation does not show.
    EnginesHeading = Label(Panel1, tr("実装: ").trimmed());
    EnginesHeading->setFont(small);
    texts->addWidget(EnginesHeading);
    EngineList = new QScrollArea(Panel1);
    EngineList->setObjectName(QStringLiteral("EngineList"));
    EngineList->setFrameShape(QFrame::NoFrame);
    EngineList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resizable, so the label takes the viewport's width and only the height scrolls, with the
    // horizontal bar off.
    EngineList->setWidgetResizable(true);
    Engines = new QLabel(EngineList);
    Engines->setTextFormat(Qt::RichText);
    Engines->setText(EnginesTable());
    Engines->setFont(small);
    Engines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EngineList->setWidget(Engines);
    // Neither the viewport nor the label paints a background, so the sunken panel shows through
    // behind the table.
    EngineList->viewport()->setAutoFillBackground(false);
    Engines->setAutoFillBackground(false);
    // Stretch 1 gives the scroll area all the height the labels above leave.
    texts->addWidget(EngineList, 1);
    top->addWidget(Panel1, 1);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(36);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    Btn1 = new QPushButton(tr("閉じる"), strip);
    stripLayout->addStretch(1);
    stripLayout->addWidget(Btn1);
    stripLayout->addStretch(1);
    layout->addWidget(strip);
    connect(Btn1, &QPushButton::clicked, this, [this] { Btn1Click(); });

    // Centred in the primary screen's available area; without a screen, Qt's own placement stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kClientSize, screen->availableGeometry()));
    // A null function shows an empty name after the label.
    FormCreate(ownerName ? ownerName() : std::string());
}

void TAboutBox::FormCreate(const std::string& ownerName)
{
    LUser->setText(tr("使用者名：") + gui::DisplayString(ownerName));
}

void TAboutBox::Btn1Click() { close(); }

}  // namespace kelvash::settings
