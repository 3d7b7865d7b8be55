/*
 * Drives the settings window, TSettingsForm, through real widgets found by object name: the four
 * pairs of unit radios, the Back rectangle and button, the title and the layout. FirstRadios and
 * SecondRadios list each pair's radios in the same order as the UnitFlags fields read by flag, so
 * index i of either array and flag(flags, i) refer to one pair. The second radio of a pair is
 * checked when its flag is true. Form's spy on unitsChanged exists before setUnits runs, and most
 * tests show the window and clear the spy before clicking, so only the click's effect is counted.
 */
#include "common/testsupport.h"

#include "settings/settingsform.h"
#include "widgets/fillrectangle.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// The rectangle's fill at rest and under the pointer; each is checked both as the widget's fill
// value and as a grabbed pixel.
constexpr QRgb Fill = 0xFF172230;
constexpr QRgb HoverFill = 0xFF2B5697;

// The radio of each pair that is checked when its flag is false.
const char *const FirstRadios[] = {"RadioCelsius", "RadioKnots", "RadioMM", "RadioLocalTime"};
const char *const SecondRadios[] = {"RadioFareheit", "RadioMPH", "RadioIPH", "RadioUTC"};

// Picks a pair's flag by index in the arrays' order; index must be 0 to 3.
bool flag(const UnitFlags &flags, int index)
{
    const bool values[] = {flags.fahrenheit, flags.mph, flags.inchesPerHour, flags.utc};
    return values[index];
}

// A settings window as its owner sets it up: listening first, then handing in the flags.
struct Form
{
    // Members are built before this body runs, so the spy below is already listening when setUnits
    // is called.
    explicit Form(UnitFlags flags = {}) { form.setUnits(flags); }
    TSettingsForm form;
    QSignalSpy changed{&form, &TSettingsForm::unitsChanged};
};

QRadioButton *radio(const QWidget &form, const char *name)
{
    // Null when no radio carries that name.
    return form.findChild<QRadioButton *>(QLatin1String(name));
}

// A click on the radio's indicator, where every radio takes clicks whatever its text.
void click_radio(QRadioButton *button)
{
    // x = 8 puts the click on the indicator at the left edge, vertically centred.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// A click through the window, so that the widget under the pointer is found as for a user.
void click_in_window(QWidget &form, QWidget *target, QPoint at)
{
    // The target's point is mapped into form coordinates, so whichever widget lies on top there
    // receives the click.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, target->mapTo(&form, at));
}

void show_and_wait(QWidget &form)
{
    form.show();
    // Later grabs and clicks need a window that is already exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}
} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    void radiosFollowFlagsAtCreation_data();
    void radiosFollowFlagsAtCreation();
    void showSetsRadiosAgain();
    void choosingRadioSetsFlag_data();
    void choosingRadioSetsFlag();
    void choosingCheckedRadioChangesNothing();
    void rectangleHover();
    void clickTargets_data();
    void clickTargets();
    void tabOrderFollowsBoxes();
    void windowShape();
};

void TestSettingsForm::radiosFollowFlagsAtCreation_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("mph");
    QTest::addColumn<bool>("iph");
    QTest::addColumn<bool>("utc");
    QTest::addColumn<bool>("changed");
    // The rain pair starts with neither radio checked, so checking Milimeters counts as a
    // change; the other pairs change only when their flag is set.
    QTest::newRow("all false") << false << false << false << false << true;
    QTest::newRow("only inches") << false << false << true << false << false;
    QTest::newRow("inches and UTC") << false << false << true << true << true;
    QTest::newRow("inches and Fahrenheit") << true << false << true << false << true;
    QTest::newRow("all true") << true << true << true << true << true;
}

void TestSettingsForm::radiosFollowFlagsAtCreation()
{
    QFETCH(bool, fahrenheit);
    QFETCH(bool, mph);
    QFETCH(bool, iph);
    QFETCH(bool, utc);
    QFETCH(bool, changed);
    const UnitFlags given{fahrenheit, mph, iph, utc};
    TSettingsForm form;
    QSignalSpy spy(&form, &TSettingsForm::unitsChanged);
    form.setUnits(given);

    for (int i = 0; i < 4; ++i) {
        // The first radio is checked exactly when the flag is false, and the second exactly when
        // it is true.
        QCOMPARE(radio(form, FirstRadios[i])->isChecked(), !flag(given, i));
        QCOMPARE(radio(form, SecondRadios[i])->isChecked(), flag(given, i));
    }
    QCOMPARE(form.units(), given);
    // The spy was connected before setUnits, so it sees the changes setUnits itself made.
    QCOMPARE(!spy.isEmpty(), changed);
}

void TestSettingsForm::showSetsRadiosAgain()
{
    TSettingsForm form;
    form.setUnits({});
    // With all flags false, the wind pair's first radio is checked.
    QVERIFY(radio(form, "RadioKnots")->isChecked());
    // Radios moved behind the flags' back are put right when the window shows.
    for (const char *name : {"RadioFareheit", "RadioKnots", "RadioIPH", "RadioUTC"}) {
        // Blocking signals moves the radios without the form hearing of it, so its stored flags
        // keep their values.
        QSignalBlocker quiet(radio(form, name));
        radio(form, name)->setChecked(true);
    }
    // After showing, each pair must match these flags, whatever the radios held before: the
    // Fahrenheit, knots and UTC radios checked above all disagree with them.
    form.setUnits({false, true, true, false});

    show_and_wait(form);

    QVERIFY(radio(form, "RadioCelsius")->isChecked());
    QVERIFY(radio(form, "RadioMPH")->isChecked());
    QVERIFY(radio(form, "RadioIPH")->isChecked());
    QVERIFY(radio(form, "RadioLocalTime")->isChecked());
}

void TestSettingsForm::choosingRadioSetsFlag_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("name");
    for (int pair = 0; pair < 4; ++pair) {
        // Each pair gets two rows: its second radio clicked when all flags start false, and its
        // first radio when they start true, so every click turns on an unchecked radio.
        QTest::addRow("%s", SecondRadios[pair]) << false << pair << SecondRadios[pair];
        QTest::addRow("%s", FirstRadios[pair]) << true << pair << FirstRadios[pair];
    }
}

void TestSettingsForm::choosingRadioSetsFlag()
{
    QFETCH(bool, start);
    QFETCH(int, pair);
    QFETCH(QString, name);
    Form f({start, start, start, start});
    TSettingsForm &form = f.form;
    show_and_wait(form);
    // Clears whatever setUnits and showing emitted, so only the click is counted.
    f.changed.clear();

    click_radio(radio(form, name.toLatin1().constData()));

    QVERIFY(!f.changed.isEmpty());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(flag(form.units(), i), i == pair ? !start : start);
    QCOMPARE(radio(form, FirstRadios[pair])->isChecked(), start);
    QCOMPARE(radio(form, SecondRadios[pair])->isChecked(), !start);
}

void TestSettingsForm::choosingCheckedRadioChangesNothing()
{
    for (const bool start : {false, true}) {
        Form f({start, start, start, start});
        TSettingsForm &form = f.form;
        show_and_wait(form);
        f.changed.clear();

        for (int pair = 0; pair < 4; ++pair) {
            // The radio already checked for the starting flags: the second of each pair when they
            // are true, the first when they are false.
            QRadioButton *checked = radio(form, (start ? SecondRadios : FirstRadios)[pair]);
            click_radio(checked);
            QVERIFY(checked->isChecked());
            QCOMPARE(flag(form.units(), pair), start);
        }
        // Four clicks on checked radios emit nothing, for both starting values.
        QVERIFY(f.changed.isEmpty());
    }
}

void TestSettingsForm::rectangleHover()
{
    TSettingsForm form;
    show_and_wait(form);
    auto *rectangle = form.findChild<FillRectangle *>(QStringLiteral("Rectangle1"));
    auto *title = form.findChild<QLabel *>(QStringLiteral("Label2"));
    QWindow *window = form.windowHandle();
    const auto corner_pixel = [rectangle] { return rectangle->grab().toImage().pixel(2, 2); };
    QCOMPARE(rectangle->fill(), Fill);
    QCOMPARE(corner_pixel(), Fill);

    // Starting over the title puts the pointer outside the rectangle, so the next move is an
    // entry.
    QTest::mouseMove(window, title->mapTo(&form, title->rect().center()));
    QTest::mouseMove(window, rectangle->mapTo(&form, QPoint(4, 4)));
    // Polls, within the default timeout, until the hover fill is reported.
    QTRY_COMPARE(rectangle->fill(), HoverFill);
    // The grabbed pixel shows the widget repainted with the fill it reports.
    QCOMPARE(corner_pixel(), HoverFill);

    // Over the caption the pointer is still over the rectangle.
    const QWidget *caption = form.findChild<QLabel *>(QStringLiteral("Label1"));
    QTest::mouseMove(window, caption->mapTo(&form, caption->rect().center()));
    // Checked at once, with no polling: the fill never left the hover colour.
    QCOMPARE(rectangle->fill(), HoverFill);

    QTest::mouseMove(window, title->mapTo(&form, title->rect().center()));
    QTRY_COMPARE(rectangle->fill(), Fill);
    QCOMPARE(corner_pixel(), Fill);
}

void TestSettingsForm::clickTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("offset"); // from the target's centre
    QTest::addColumn<bool>("closes");
    QTest::newRow("back button") << "Button2" << QPoint() << true;
    // Moved up and left from the centre to hit the rectangle itself and not the caption on it.
    QTest::newRow("Back rectangle, off its text") << "Rectangle1" << QPoint(-24, -20) << true;
    QTest::newRow("Back text") << "Label1" << QPoint() << true;
    // The title is the only target that leaves the window open.
    QTest::newRow("title") << "Label2" << QPoint() << false;
}

void TestSettingsForm::clickTargets()
{
    QFETCH(QString, target);
    QFETCH(QPoint, offset);
    QFETCH(bool, closes);
    Form f;
    TSettingsForm &form = f.form;
    show_and_wait(form);
    f.changed.clear();
    auto *widget = form.findChild<QWidget *>(target);
    QVERIFY(widget);

    click_in_window(form, widget, widget->rect().center() + offset);

    QCOMPARE(form.isVisible(), !closes);
    // No click in this table changes the units, whether it closes the window or not.
    QVERIFY(f.changed.isEmpty());
}

void TestSettingsForm::tabOrderFollowsBoxes()
{
    TSettingsForm form;
    QWidget *start = radio(form, "RadioCelsius");
    QStringList boxes;
    QWidget *w = start;
    // Walks the whole focus chain once from the Celsius radio and records each group box's title
    // the first time one of its children is reached. The result is the order in which Tab visits
    // the boxes.
    do {
        if (auto *box = qobject_cast<QGroupBox *>(w->parentWidget()))
            if (!boxes.contains(box->title()))
                boxes << box->title();
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(boxes, QStringList({"Temperature", "Wind Speed", "Time", "Rain/Snow"}));
}

void TestSettingsForm::windowShape()
{
    TSettingsForm form;
    show_and_wait(form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(form.size(), QSize(394, 455));
    // Equal minimum and maximum sizes make the window fixed at 394 by 455.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("ToolBar1"))->height(), 48);
    QCOMPARE(form.findChild<QToolButton *>(QStringLiteral("Button2"))->size(), QSize(48, 48));
    auto *title = form.findChild<QLabel *>(QStringLiteral("Label2"));
    QCOMPARE(title->font().pixelSize(), 20);
    auto *display = form.findChild<QLabel *>(QStringLiteral("Label3"));
    QCOMPARE(display->text(), QStringLiteral("Display:"));
    QCOMPARE(display->pos(), QPoint(34, 6));
    QCOMPARE(display->font().pixelSize(), 16);

    // The 273-wide block sits in the middle of the scrolling column, which is 550 high.
    auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("VertScrollBox1"));
    QWidget *block = display->parentWidget();
    QCOMPARE(block->width(), 273);
    // The block's centre in viewport coordinates; within one pixel of the viewport's middle allows
    // for an odd width.
    const int blockCentre = block->mapTo(scroll->viewport(), block->rect().center()).x();
    QVERIFY(qAbs(blockCentre - scroll->viewport()->width() / 2) <= 1);
    QCOMPARE(scroll->widget()->height(), 550);
    // The scroll range is the content height minus the visible height, so the whole 550-pixel
    // column can be reached.
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 550 - scroll->viewport()->height());
}

SKYLOOM_TEST_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
