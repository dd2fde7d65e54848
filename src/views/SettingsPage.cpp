#include "views/SettingsPage.h"

#include "components/NotepadStretch.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/SectionHistory.h"
#include "model/ServerText.h"
#include "platform/display/TextField.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/services/Analytics.h"
#include "views/Chart.h"
#include "views/MCQBaseView.h"
#include "views/PellitonHomeView.h"
#include "views/Results.h"
#include "views/ScreenSupport.h"
#include "views/ThinScrollBar.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>

namespace {

const QString introHtml = QStringLiteral(
    "<br><b>View or Reset Chart Data</b><br><br>Each time you complete a set of 10 questions your percentage "
    "is recorded so that you can track your progress over time. There is also a 'reset' button so that you "
    "can restart a graph if you wish.");

QString buttonStyle(int labelSize)
{
    // The floor of 1 keeps the font size valid on a tiny stage: when width plus height is under
    // 80, int(10 * sa) comes to 0.
    return QStringLiteral(
               "QPushButton { color: white; font-family: Helvetica; font-size: %1px; font-weight: bold;"
               " border: 1px solid #1f3f5f; border-radius: 4px;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f86bd, stop:1 #2f5d8a); }"
               " QPushButton:pressed { background: #1f3f5f; }"
               " QPushButton:disabled { color: #e8e8e8; border-color: #b0b0b0; background: #c4c4c4; }")
        .arg(std::max(1, labelSize));
}

} // namespace

SettingsPage::SettingsPage(QWidget *parent) : platform::View(parent)
{
    setObjectName(QStringLiteral("SettingsPage"));
    views::fillBackground(this, QColor(0x2f, 0x5d, 0x8a));
}

SettingsPage::~SettingsPage() = default;

QObject *SettingsPage::createReturnObject()
{
    return _fatController;
}

QString SettingsPage::identity() const
{
    return views::identityOf(this);
}

bool SettingsPage::hasAttempts(PellitonFatController *controller, const QString &sectionKey)
{
    return !attemptsOf(controller->dataPersistence()->readData(Results::historyKey(sectionKey))).isEmpty();
}

void SettingsPage::creationComplete()
{
    // The cast gives null for data of another type. Nothing is built then, which is why introText
    // checks _intro and the row getters check their range.
    _fatController = qobject_cast<PellitonFatController *>(data());
    if (_fatController)
        setUp();
}

void SettingsPage::setUp()
{
    MCQBaseView::hideTabBarOf(this);
    const QSize stage = platform::Stage::instance()->size();
    // Width plus height is the same in both orientations, so rotating would not change the scale:
    // 320 by 480 and 480 by 320 both give 1. It is worked out once, and the font sizes set while
    // building depend on it.
    sa = (stage.width() + stage.height()) / 800.0;
    _values.theStage = {double(stage.width()), double(stage.height())};
    _values.scaleFactorAverage = sa;
    connect(platform::Stage::instance(), &platform::Stage::resized, this, &SettingsPage::handleResize);

    if (MCQBaseView::trackerActive())
        platform::Analytics::tracker()->trackView(QStringLiteral("graphs menu"));

    // Transitions also end while this screen is the current one, its own arrival for instance, so
    // clean-up waits until theCurrentView holds some other screen's identity.
    if (navigator())
        connect(navigator(), &platform::ViewNavigator::transitionEnd, this, [this] {
            if (_fatController && _fatController->theCurrentView() != identity())
                clearUp();
        });
    _fatController->setTheCurrentView(identity());

    QToolButton *back =
        MCQBaseView::makeBarButton(QStringLiteral("backButton"), tr("Back"), QStringLiteral("back"), this);
    connect(back, &QToolButton::clicked, this, &SettingsPage::backClicked);
    setNavigationContent({back});
    setTitle(tr("Progress charts"));

    _notepad = new NotepadStretch(this);
    _notepad->setObjectName(QStringLiteral("notepad"));
    _notepad->setAttribute(Qt::WA_TransparentForMouseEvents);

    _intro = new platform::TextField(this);
    _intro->setObjectName(QStringLiteral("introText"));
    _intro->setAttribute(Qt::WA_TransparentForMouseEvents);
    _intro->setMultiline(true);
    _intro->setWordWrap(true);
    platform::TextFieldFormat format;
    format.font = QStringLiteral("Helvetica");
    format.size = int(13 * sa);
    _intro->setFormat(format);
    _intro->setHtmlText(introHtml);

    _scroller = new QScrollArea(this);
    _scroller->setObjectName(QStringLiteral("rowScroller"));
    _scroller->setFrameShape(QFrame::NoFrame);
    _scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroller->setStyleSheet(QStringLiteral("background: transparent;"));
    views::useThinScrollBar(_scroller, 5);
    _rowsGroup = new QWidget;
    _rowsGroup->setObjectName(QStringLiteral("rowsGroup"));
    // The scroll area takes ownership of the group but does not resize it, as widgetResizable is
    // off by default. placeRows therefore has to set its size, or the rows would be cut off.
    _scroller->setWidget(_rowsGroup);
    _scroller->show();

    // Rows have to exist before the first layout, since that is what positions them and sizes
    // their group; a later layout comes only with a change of orientation.
    buildRows();
    handleResize();
}

void SettingsPage::buildRows()
{
    const QVariantList sections = _fatController->sectionsData();
    const QString style = buttonStyle(int(10 * sa));
    // Walks backwards, so the last section is shown first. The limit counts rows built, not
    // sections visited: an entry without a key is skipped and uses up no place.
    for (qsizetype i = sections.size() - 1; i >= 0 && _rows.size() < ServerText::MAX_ROWS; --i) {
        Row row;
        row.key = sections.at(i).toMap().value(QStringLiteral("SECTION")).toString();
        if (row.key.isEmpty())
            continue;
        row.displayName = ServerText::name(PellitonHomeView::displayNameOf(row.key));

        row.title = new platform::TextField(_rowsGroup);
        row.title->setObjectName(QStringLiteral("title_") + row.key);
        row.title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row.title->setMultiline(true);
        row.title->setWordWrap(true);
        platform::TextFieldFormat format;
        format.font = QStringLiteral("Helvetica");
        format.size = int(14 * sa);
        format.bold = true;
        row.title->setFormat(format);
        row.title->setText(row.displayName);

        row.view = new QPushButton(tr("view"), _rowsGroup);
        row.view->setObjectName(QStringLiteral("view_") + row.key);
        row.view->setAccessibleName(tr("View the chart of %1").arg(row.displayName));
        row.view->setStyleSheet(style);
        row.reset = new QPushButton(tr("reset"), _rowsGroup);
        row.reset->setObjectName(QStringLiteral("reset_") + row.key);
        row.reset->setAccessibleName(tr("Reset the chart of %1").arg(row.displayName));
        row.reset->setStyleSheet(style);
        row.reset->setEnabled(hasAttempts(_fatController, row.key));

        // Taken before the append, so it equals the position the row is about to get. The lambdas
        // capture this number because the local row is gone by the time a button is clicked.
        const int index = int(_rows.size());
        row.title->show();
        row.view->show();
        row.reset->show();
        connect(row.view, &QPushButton::clicked, this, [this, index] { viewChart(_rows.at(index)); });
        connect(row.reset, &QPushButton::clicked, this, [this, index] { resetHistory(index); });
        _rows.append(row);
    }
}

// --- layout ---

void SettingsPage::handleResize()
{
    if (_cleanedUp)
        return;
    // followStage refreshes _values on every resize, but the widgets are laid out again only when
    // it reports a new orientation.
    if (views::followStage(&_values, sa, theOrientation))
        onOrientationChange();
}

void SettingsPage::onOrientationChange()
{
    const bool landscape = Constants::ORIENTATION == Constants::LANDSCAPE;
    const double W = _values.theStage.fullScreenWidth;
    const double H = _values.theStage.fullScreenHeight;
    const double sx = _values.scaleFactorX;
    // An action bar height that is not finite counts as 0; otherwise it would spoil the notepad's
    // height.
    const double bar = std::isfinite(Constants::ACTION_BAR_HEIGHT) ? Constants::ACTION_BAR_HEIGHT : 0;

    // The notepad goes first: its height depends on its own y, and frameRight, read after it is
    // sized, sets the widths of the intro and the scroller.
    _notepad->setPosition(5 * sa, 8 * sa);
    _notepad->dimensions(_values.paddyScale(), H - bar - _notepad->y(), landscape ? W / 2 + 5 * sx : W);
    const double frameRight = _notepad->x() + _notepad->pageRight();

    const double introX = _values.questionLabelX();
    _intro->setPosition(introX, _values.questionLabelY());
    const double x = _values.buttonsX(frameRight);
    // As wide as from the intro's x to the frame's right edge, kept on the screen.
    const double scrollerWidth = std::min(frameRight - introX, W - x);
    _scroller->setGeometry(int(x), _values.vGroupY(), std::max(0, int(scrollerWidth)),
                           std::max(0, _values.scrollerHeight()));
    _intro->setFieldWidth(std::max(0.0, frameRight - introX - 10 * sx));
    _intro->setHtmlText(introHtml + QStringLiteral("<br><br>"));
    placeRows();
}

void SettingsPage::placeRows()
{
    const int butWidth = _values.butWidth();
    const int butHeight = int(26 * sa);
    // In landscape the rows stand on the blue beside the notepad, in portrait on its white page.
    const QColor titleColour = Constants::ORIENTATION == Constants::LANDSCAPE ? Qt::white : Qt::black;
    double y = 0;
    for (const Row &row : std::as_const(_rows)) {
        platform::TextFieldFormat format = row.title->format();
        format.color = titleColour;
        row.title->setFormat(format);
        // The width must be set before fieldHeight is read, because the title wraps and its height
        // follows from the width. With sa at 1 and a title 20 high, the buttons start at 30, are
        // 26 high, and the next row starts at 66.
        row.title->setFieldWidth(std::max(0, _values.titleWidth()));
        row.title->setPosition(0, y);
        const double buttonsY = y + row.title->fieldHeight() + 10 * sa;
        row.view->setGeometry(0, int(buttonsY), butWidth, butHeight);
        row.reset->setGeometry(int(butWidth + 6 * sa), int(buttonsY), butWidth, butHeight);
        y = buttonsY + butHeight + 10 * sa;
    }
    // Wide enough for the title or for both buttons with their gap, whichever is larger: buttons
    // of 80 at scale 1 need 166. Rounding the height up keeps a fraction of the last row from
    // being lost.
    const int groupWidth = std::max({_values.titleWidth(), int(2 * butWidth + 6 * sa), 0});
    _rowsGroup->resize(groupWidth, int(std::ceil(y)));
}

// --- controls ---

void SettingsPage::viewChart(const Row &row)
{
    // The flag is set before the push and not cleared here, so a second click during the
    // transition cannot open another chart or go back as well.
    if (_navigated || !navigator())
        return;
    _navigated = true;
    // The section is recorded in the controller before the push, because the chart is handed only
    // the controller and not the row.
    _fatController->setSectionTitle(row.key);
    _fatController->setSectionDisplayName(row.displayName);
    navigator()->pushView<Chart>(_fatController);
}

void SettingsPage::resetHistory(int index)
{
    if (_cleanedUp || index < 0 || index >= _rows.size())
        return;
    const Row &row = _rows.at(index);
    // Disabled ahead of the save and left so on success. The empty inner list goes under the same
    // key that hasAttempts reads, so the button is also disabled when the screen is next built.
    row.reset->setEnabled(false);
    // A history that could not be emptied can be reset again.
    if (!_fatController->dataPersistence()->saveData({QVariant(QVariantList())},
                                                     Results::historyKey(row.key)))
        row.reset->setEnabled(true);
}

void SettingsPage::backClicked()
{
    if (_navigated || !navigator())
        return;
    _navigated = true;
    navigator()->popView();
}

void SettingsPage::viewActivate()
{
    if (navigator())
        navigator()->refreshActionBar();
}

// --- what it shows ---

QStringList SettingsPage::rowTitles() const
{
    QStringList out;
    for (const Row &row : _rows)
        out << row.title->text();
    return out;
}

QPushButton *SettingsPage::viewButton(int row) const
{
    // Gives null for a row outside the list, so callers must check the result.
    return row >= 0 && row < _rows.size() ? _rows.at(row).view : nullptr;
}

QPushButton *SettingsPage::resetButton(int row) const
{
    return row >= 0 && row < _rows.size() ? _rows.at(row).reset : nullptr;
}

QString SettingsPage::introText() const
{
    return _intro ? _intro->text() : QString();
}

// Runs its steps once. Afterwards the stage, the navigator and the row buttons no longer reach
// this screen, though its widgets stay until the screen itself is destroyed.
void SettingsPage::clearUp()
{
    if (_cleanedUp)
        return;
    _cleanedUp = true;
    views::stopFollowing(this);
    for (const Row &row : std::as_const(_rows)) {
        disconnect(row.view, nullptr, this, nullptr);
        disconnect(row.reset, nullptr, this, nullptr);
    }
}
