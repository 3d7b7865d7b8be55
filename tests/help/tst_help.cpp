/*
 * Tests the help window, a form that shows a bundled XHTML page in an HtmlPanel, fills in version
 * and year elements by id, and hides itself from its back button, back area or back text. Most
 * tests build a THelpForm from fixed version and date strings, find the panel by object name, and
 * check both the DOM from page() and the text actually shown. Where a behaviour is a refusal, such
 * as no selection, no opened links, no fetched files or no zoom, the same gesture is first tried
 * on a plain QTextBrowser to prove it would have had an effect. Pixel checks grab the viewport and
 * count coloured pixels inside boxes found through the panel's own document.
 */
#include "common/testsupport.h"

#include "help/helpform.h"
#include "help/htmlpanel.h"
#include "help/pagedom.h"
#include "widgets/fillrectangle.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>

#include <functional>

namespace {
// Returns null if the form has no HtmlPanel child with this object name, so every test that uses
// it depends on that name.
HtmlPanel *panel_of(const THelpForm &form) { return form.findChild<HtmlPanel *>("HtPanel1"); }

// Reads from the panel's DOM rather than from what is drawn, so it checks what setElementText
// wrote, not how it was laid out.
QString element_text(const HtmlPanel *panel, const QString &id)
{
    return element_by_id(panel->page(), id).text();
}

// Where a piece of text is drawn, in viewport coordinates.
QRect text_rect(QTextBrowser *browser, const QString &text)
{
    // find without a cursor searches from the top of the document and returns the first match, so
    // a phrase that occurs twice is located at its first place.
    const QTextCursor found = browser->document()->find(text);
    // The start is the beginning of the block that holds the match, not the match itself, so the
    // box reaches back to where that paragraph or heading begins.
    QRect start = browser->cursorRect(QTextCursor(found.block()));
    QTextCursor end(found);
    // Setting the position without KeepAnchor collapses the copy to a plain cursor just after the
    // match, whose caret rectangle marks the right end.
    end.setPosition(found.selectionEnd());
    // Two thin caret rectangles united give a box from the block's start to the match's end,
    // taking in every line between them when the text wraps.
    return start.united(browser->cursorRect(end));
}

QPoint middle_of_text(QTextBrowser *browser, const QString &text)
{
    // The centre lies halfway between the block's start and the match's end, so it falls on the
    // match itself only when the match fills enough of that span; in LinkPage, "text here" is
    // preceded by "Before the link", so the centre lands inside the first link.
    return text_rect(browser, text).center();
}

// Loose thresholds: anti-aliased edge pixels of text usually pass none of these tests, so each
// count reflects solid glyph colour only.
bool is_red(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
bool is_white(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }
bool is_green(QRgb c) { return qGreen(c) > 180 && qRed(c) < 80 && qBlue(c) < 80; }

// The area is clipped to the image first, so a text box partly scrolled out of view is read only
// where it is visible, and a box wholly outside gives 0.
int count_pixels(const QImage &image, const QRect &area, bool (*test)(QRgb))
{
    int n = 0;
    const QRect clipped = area.intersected(image.rect());
    // QRect's bottom() and right() are inclusive, hence <= in both loops.
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

QImage grab_viewport(QTextBrowser *browser)
{
    // Converted to RGB32 so that pixel() returns opaque values in one known format and the colour
    // tests and the 0xFFFFFF mask in the tests compare alike.
    return browser->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the URLs the desktop would have been asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Each open request appends one entry, repeats included, so its size is the number of
    // requests.
    QList<QUrl> opened;
public slots:
    // Must stay a slot: setUrlHandler names it by the string "open" and reaches it through the
    // meta-object.
    void open(const QUrl &url) { opened.append(url); }
};

using Gesture = std::function<void(QTextBrowser *)>;

// One web link and one mail link in a single sentence, so that each of the two URL handlers
// registered in linksOpenNothing gets exactly one click.
const char *const LinkPage = "<html><body><p>Before the <a href=\"https://example.org/x\">link "
                             "text here</a> and <a href=\"mailto:someone@example.org\">mail "
                             "link</a> after.</p></body></html>";
} // namespace

// Lets QTest store the std::function in a data column and QFETCH take it back out.
Q_DECLARE_METATYPE(Gesture)

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the table for the slot of the same name, which then runs once per row.
    void versionAndYear_data();
    void versionAndYear();
    void windowLayout();

    void setElementText_data();
    void setElementText();
    void unknownIdLeavesFormPageAlone();
    void noDocumentChangesNothing();
    void keepsScrollPosition();

    void pageIsLatin1Xhtml();
    void pageSections();
    void rendersWhiteOnBlackWithRedHeadings();
    void scrollBars_data();
    void scrollBars();
    void ctrlWheelDoesNotZoom();
    void nothingCanBeSelected_data();
    void nothingCanBeSelected();
    void linksOpenNothing();
    void fetchesNothing_data();
    void fetchesNothing();

    void backAreaHover();
    void closing_data();
    void closing();
    void pressInsideReleaseOutsideKeepsOpen();
    void keysAndMouseSection();
};

// The expected text keeps one blank after the version and one at the end; with no version, two
// blanks stand together in the DOM, which the display collapses to one.
void TestHelp::versionAndYear_data()
{
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version block") << "1.0.7.0"
                                   << "Version: 1.0.7.0 (9/22/2023) ";
    QTest::newRow("no version block") << ""
                                      << "Version:  (9/22/2023) ";
}

void TestHelp::versionAndYear()
{
    QFETCH(QString, fileVersion);
    QFETCH(QString, expected);
    // The date string's year is what the year element must read, here 2023.
    THelpForm form(fileVersion, QStringLiteral("9/22/2023"));
    HtmlPanel *panel = panel_of(form);
    QCOMPARE(element_text(panel, "version"), expected);
    QCOMPARE(element_text(panel, "year"), QStringLiteral("2023"));
    // And what is on screen, not just in the DOM; HTML shows runs of blanks as one.
    const QString shown = panel->toPlainText().simplified();
    QVERIFY2(shown.contains(expected.simplified()), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("\u00A9 2023 Brightwell Software")));
}

// Window flags, modality and the exact widget geometry of the form at its starting size.
void TestHelp::windowLayout()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Help"));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The form is modal: once exposed it is the active modal widget.
    QCOMPARE(QApplication::activeModalWidget(), &form);
    // The toolbar takes 44 pixels of the 480, leaving 436 for the panel below it.
    QCOMPARE(form.size(), QSize(628, 480));

    auto widget = [&](const char *name) { return form.findChild<QWidget *>(name)->geometry(); };
    QCOMPARE(widget("ToolBar1"), QRect(0, 0, 628, 44));
    // Layout1 is 103 wide, the 44-wide button plus the 59-wide back area, and Layout2 takes the
    // remaining 525 of 628.
    QCOMPARE(widget("Layout1"), QRect(0, 0, 103, 44));
    QCOMPARE(widget("Button1"), QRect(0, 0, 44, 44));
    QCOMPARE(widget("Rectangle1"), QRect(44, 0, 59, 44));
    QCOMPARE(widget("Layout2"), QRect(103, 0, 525, 44));
    QCOMPARE(widget("HtPanel1"), QRect(0, 44, 628, 436));

    auto *title = form.findChild<QLabel *>("Label1");
    QCOMPARE(title->text(), QStringLiteral("Help"));
    QCOMPARE(title->font().pixelSize(), 20);
    // The title's centre must be within one pixel of 262, which is 525 / 2 in integers.
    QVERIFY(qAbs(title->geometry().center().x() - 525 / 2) <= 1);
    auto *back = form.findChild<QLabel *>("Label2");
    QCOMPARE(back->text(), QStringLiteral("Back"));
    QVERIFY(qAbs(back->geometry().center().x() - 59 / 2) <= 1);
    // The resting fill of the back area, the same value backAreaHover expects before the hover and
    // after it.
    QCOMPARE(form.findChild<FillRectangle *>("Rectangle1")->fill(), 0xFF172230u);
}

// Each row's expected DOM is the page with one textual change, so the full-tree comparison also
// proves nothing else moved.
void TestHelp::setElementText_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shownText");
    const QString page =
        "<html><body><div><div><p id=\"text\">old<b>bold</b><i>it</i> tail</p></div></div>"
        "<p id=\"element\"><span>inner<i>deep</i></span> rest<b>keep</b></p>"
        "<p id=\"empty\"></p><p>plain</p></body></html>";
    // Only the first child text node changes; the following <b> and <i> siblings and the tail stay
    // as they were.
    QTest::newRow("first child is text")
        << "text" << true << QString(page).replace("old<b>", "NEW<b>") << "NEWboldit tail";
    // The first child is the span: it keeps its tag, but its text and its nested <i> are replaced
    // by the one new text.
    QTest::newRow("first child is an element, after a nested subtree")
        << "element" << true
        << QString(page).replace("<span>inner<i>deep</i></span>", "<span>NEW</span>")
        << "NEW restkeep";
    // An element with no children gains a single text child.
    QTest::newRow("no children") << "empty" << true
                                 << QString(page).replace("\"empty\"></p>", "\"empty\">NEW</p>")
                                 << "NEW";
    // Rows that change nothing expect the page as loaded and the same shown text as before.
    QTest::newRow("unknown id") << "nosuch" << false << page << "oldboldit tail";
    // Elements without an id attribute must not answer to the empty id.
    QTest::newRow("empty id") << "" << false << page << "oldboldit tail";
}

void TestHelp::setElementText()
{
    QFETCH(QString, id);
    QFETCH(bool, changed);
    QFETCH(QString, expected);
    QFETCH(QString, shownText);
    // Must match the page in setElementText_data character for character, because the expected
    // markup there is made by string replacement on it.
    const QString page =
        "<html><body><div><div><p id=\"text\">old<b>bold</b><i>it</i> tail</p></div></div>"
        "<p id=\"element\"><span>inner<i>deep</i></span> rest<b>keep</b></p>"
        "<p id=\"empty\"></p><p>plain</p></body></html>";
    HtmlPanel panel;
    QVERIFY(panel.loadPage(page));
    const QString shownBefore = panel.toPlainText();

    // The result says whether an element with that id was found and changed.
    QCOMPARE(panel.setElementText(id, "NEW"), changed);

    QDomDocument want;
    QVERIFY(want.setContent(expected));
    // toString(-1) serialises with no indentation or line breaks, so the two trees compare as
    // single lines without differences from pretty-printing.
    QCOMPARE(panel.page().toString(-1), want.toString(-1));
    // Shown again as written: no blank may creep in between adjacent inline elements.
    const QString shown = panel.toPlainText();
    QVERIFY2(shown.contains(shownText), qPrintable(shown));
    QVERIFY(shown.contains("plain"));
    // A refused change must leave the display exactly as it was, not merely still contain the
    // checked text.
    if (!changed)
        QCOMPARE(shown, shownBefore);
}

// set_html_text on the form is the route the version and year take; unknown and empty ids must
// change neither the DOM nor the display.
void TestHelp::unknownIdLeavesFormPageAlone()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    HtmlPanel *panel = panel_of(form);
    const QString page = panel->page().toString(-1);
    const QString shown = panel->toPlainText();
    form.set_html_text("nosuch", "x");
    form.set_html_text("", "x");
    QCOMPARE(panel->page().toString(-1), page);
    QCOMPARE(panel->toPlainText(), shown);
}

void TestHelp::noDocumentChangesNothing()
{
    HtmlPanel empty;
    // A panel that never loaded a page has a null DOM, and setElementText on it reports false.
    QVERIFY(!empty.setElementText("version", "x"));
    QVERIFY(empty.page().isNull());
    QVERIFY(empty.toPlainText().isEmpty());

    // Not well-formed: shown as it is, but there is no DOM to change.
    HtmlPanel broken;
    // <br> without a closing slash is valid HTML but not well-formed XML, so loadPage returns
    // false even though the markup is still displayed.
    QVERIFY(!broken.loadPage("<html><body><p id=\"version\">Version: <br></p></body></html>"));
    QVERIFY(broken.page().isNull());
    const QString shown = broken.toPlainText();
    QVERIFY(shown.contains("Version:"));
    QVERIFY(!broken.setElementText("version", "x"));
    QCOMPARE(broken.toPlainText(), shown);
}

void TestHelp::keepsScrollPosition()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QScrollBar *bar = panel_of(form)->verticalScrollBar();
    // The page is taller than the window, so 100 is within the scroll range.
    QVERIFY(bar->maximum() > 100);
    bar->setValue(100);
    form.set_html_text("year", "2024");
    // Rewriting an element must not send the view back to the top.
    QCOMPARE(bar->value(), 100);
    QVERIFY(panel_of(form)->toPlainText().contains("2024"));
}

void TestHelp::pageIsLatin1Xhtml()
{
    QFile file(":/help/help.html");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The degree and copyright signs are single ISO-8859-1 bytes, not UTF-8 pairs.
    QVERIFY(bytes.contains('\xB0'));
    QVERIFY(bytes.contains('\xA9'));
    QVERIFY(!bytes.contains("\xC2\xB0"));
    QVERIFY(!bytes.contains("\xC2\xA9"));

    // Parsed from bytes, the XML declaration alone decides the encoding.
    QDomDocument dom;
    QString error;
    int line = 0;
    // On failure the parser's message and line are printed with the check.
    QVERIFY2(dom.setContent(bytes, &error, &line),
             qPrintable(QString("%1 at line %2").arg(error).arg(line)));
    QCOMPARE(dom.doctype().name(), QStringLiteral("html"));
    QCOMPARE(dom.doctype().publicId(), QStringLiteral("-//W3C//DTD XHTML 1.0 Transitional//EN"));
    const QDomElement meta =
        dom.documentElement().firstChildElement("head").firstChildElement("meta");
    // The first meta element in head must carry the content type with its charset.
    QCOMPARE(meta.attribute("content"),
             QStringLiteral("application/xhtml+xml; charset=ISO-8859-1"));
    QCOMPARE(dom.documentElement().firstChildElement("head").firstChildElement("title").text(),
             QStringLiteral("Skyloom Help"));

    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    const QString shown = panel_of(form)->toPlainText();
    // Whole phrases, so that a wrong decoding ("\u00C2\u00B0C") cannot pass for the right one.
    for (const QString &phrase : {QStringLiteral("in \u00B0C or \u00B0F"),
                                  QStringLiteral("\u00A9 2023 Brightwell Software"),
                                  QStringLiteral("Today\u2019s temperature")})
        QVERIFY2(shown.contains(phrase), qPrintable(phrase));
    // Beyond the phrases above, no U+00C2 and no replacement character may appear anywhere in the
    // shown text.
    QVERIFY(!shown.contains(QChar(0x00C2)));
    QVERIFY(!shown.contains(QChar::ReplacementCharacter));
    QCOMPARE(panel_of(form)->documentTitle(), QStringLiteral("Skyloom Help"));
}

void TestHelp::pageSections()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    const QDomDocument &page = panel_of(form)->page();
    const QDomElement body = page.documentElement().firstChildElement("body");
    QVERIFY(body.attribute("style").contains("background-color: black"));
    const QDomElement table = body.firstChildElement("table");
    QCOMPARE(table.attribute("width"), QStringLiteral("96%"));
    QCOMPARE(table.attribute("align"), QStringLiteral("center"));
    QCOMPARE(table.attribute("border"), QStringLiteral("0"));
    const QDomElement cell = table.firstChildElement("tr").firstChildElement("td");

    QStringList headings;
    int rules = 0;
    // Only direct element children of the first cell are walked, so headings nested deeper are not
    // collected.
    for (QDomElement e = cell.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == "h1" || e.tagName() == "h2") {
            headings << e.tagName() + ":" + e.text();
            QCOMPARE(e.attribute("align"), QStringLiteral("center"));
        } else if (e.tagName() == "hr") {
            ++rules;
        }
    }
    const QStringList expected = {"h1:Skyloom Help",      "h2:Temperature",
                                  "h2:Rain / Snow",       "h2:Wind / Pressure",
                                  "h2:Climate Change",    "h2:Day / Night",
                                  "h2:Forecast timeline", "h2:Settings",
                                  "h2:Keys and mouse",    "h2:Data"};
    QCOMPARE(headings, expected);
    // Ten headings need at least nine rules, one between each pair of sections.
    QVERIFY(rules >= expected.size() - 1);
    // text() gathers the text of the whole cell, nested elements included.
    const QString text = cell.text();
    QVERIFY(text.contains("Climate Reanalyzer"));
    QVERIFY(text.contains("Climate Change Institute at the University of Maine"));
    QVERIFY(text.contains("NOMADS"));
}

void TestHelp::rendersWhiteOnBlackWithRedHeadings()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    HtmlPanel *panel = panel_of(form);
    const QImage shot = grab_viewport(panel);

    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            black += (shot.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    // More than seven tenths of the viewport's pixels must be exactly black.
    QVERIFY2(black > shot.width() * shot.height() * 7 / 10, "the page is not on black");
    // A pixel in the top-left margin is black as well.
    QCOMPARE(shot.pixel(2, 2) & 0xFFFFFF, 0u);

    // The box comes from the panel's own document, so it matches what was grabbed as long as the
    // view is not scrolled.
    const QRect heading = text_rect(panel, "Skyloom Help");
    QVERIFY(count_pixels(shot, heading, is_red) > 30);
    // No white at all in the heading box: its anti-aliased red edges fall below the white
    // thresholds.
    QCOMPARE(count_pixels(shot, heading, is_white), 0);
    const QRect paragraph = text_rect(panel, "Drag the globe");
    QVERIFY(count_pixels(shot, paragraph, is_white) > 30);
    QCOMPARE(count_pixels(shot, paragraph, is_red), 0);

    // Every heading, also those scrolled out of view, is red; all other text white.
    int headingBlocks = 0;
    // Checks character formats rather than pixels, so text scrolled out of view is covered too;
    // blank fragments are skipped because their colour is never seen.
    for (QTextBlock block = panel->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QColor colour = fragment.charFormat().foreground().color();
            const bool isHeading = block.blockFormat().headingLevel() > 0;
            QVERIFY2(colour == (isHeading ? QColor(Qt::red) : QColor(Qt::white)),
                     qPrintable(fragment.text()));
        }
        headingBlocks += block.blockFormat().headingLevel() > 0 ? 1 : 0;
    }
    // One h1 and nine h2, the same ten headings pageSections expects.
    QCOMPARE(headingBlocks, 10);
}

void TestHelp::scrollBars_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("628 x 480") << QSize(628, 480);
    QTest::newRow("short") << QSize(628, 200);
    QTest::newRow("narrow") << QSize(320, 480);
}

void TestHelp::scrollBars()
{
    QFETCH(QSize, size);
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.resize(size);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    HtmlPanel *panel = panel_of(form);
    // Waits until the layout has given the panel the full width of the resized form.
    QTRY_COMPARE(panel->width(), size.width());
    // At each size in the table, including the full 628 by 480, the page is taller than the view.
    QVERIFY(panel->verticalScrollBar()->isVisible());
    QVERIFY(!panel->horizontalScrollBar()->isVisible());
    // The text wraps to the width: nothing lies beyond the right edge.
    QCOMPARE(panel->horizontalScrollBar()->maximum(), 0);
    QVERIFY(panel->document()->size().width() <= panel->viewport()->width());
}

void TestHelp::ctrlWheelDoesNotZoom()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    HtmlPanel *panel = panel_of(form);
    const qreal size = panel->font().pointSizeF();
    const qreal height = panel->document()->size().height();
    const QPoint at = panel->viewport()->rect().center();
    // One upward wheel step of 120 with Ctrl held, which a QTextEdit takes as zoom in.
    QWheelEvent wheel(at, panel->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel->viewport(), &wheel);
    // Neither the font size nor the laid-out height may change.
    QCOMPARE(panel->font().pointSizeF(), size);
    QCOMPARE(panel->document()->size().height(), height);
}

void TestHelp::nothingCanBeSelected_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::newRow("mouse drag") << Gesture([](QTextBrowser *b) {
        QWidget *v = b->viewport();
        // Two pixels right and four down from the box's top-left, so the press lands on the first
        // glyph rather than on the box edge.
        const QPoint from = text_rect(b, "Drag the globe").topLeft() + QPoint(2, 4);
        const QPoint to = middle_of_text(b, "pinch to zoom");
        QTest::mousePress(v, Qt::LeftButton, {}, from);
        // Five steps from start to end, so the press, moves and release arrive as a drag and not a
        // jump.
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(v, from + (to - from) * i / 5);
        QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    });
    QTest::newRow("double click") << Gesture([](QTextBrowser *b) {
        // In a plain browser a double click on a word selects that word.
        QTest::mouseDClick(b->viewport(), Qt::LeftButton, {}, middle_of_text(b, "globe"));
    });
    QTest::newRow("select all keys") << Gesture([](QTextBrowser *b) {
        // Focus first, so the shortcut reaches the browser.
        b->setFocus();
        QTest::keySequence(b, QKeySequence::SelectAll);
    });
}

void TestHelp::nothingCanBeSelected()
{
    QFETCH(Gesture, gesture);
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    HtmlPanel *panel = panel_of(form);

    // The same gesture on an ordinary browser showing the same page does select.
    QTextBrowser reference;
    reference.resize(628, 436);
    // The reference gets the page serialised from the panel's DOM, so both lay out the same text
    // and the gesture finds it in each.
    reference.setHtml(panel->page().toString(-1));
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    gesture(&reference);
    QVERIFY(reference.textCursor().hasSelection());
    reference.hide();

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    gesture(panel);
    // Both the cursor's selection flag and its selected text must be empty.
    QVERIFY(!panel->textCursor().hasSelection());
    QVERIFY(panel->textCursor().selectedText().isEmpty());
}

void TestHelp::linksOpenNothing()
{
    UrlRecorder recorder;
    // Both schemes go to the recorder instead of the desktop; the guard unsets them at scope exit,
    // also when a failed check returns early.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    QDesktopServices::setUrlHandler("mailto", &recorder, "open");
    auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");
    });

    // An ordinary browser that may open links does, for the same clicks.
    QTextBrowser reference;
    // With this set, a plain browser hands each clicked link to QDesktopServices, here the
    // recorder.
    reference.setOpenExternalLinks(true);
    reference.resize(400, 200);
    reference.setHtml(LinkPage);
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    QTest::mouseClick(reference.viewport(), Qt::LeftButton, {},
                      middle_of_text(&reference, "text here"));
    QTest::mouseClick(reference.viewport(), Qt::LeftButton, {},
                      middle_of_text(&reference, "mail link"));
    // Two requests show that the computed click points really hit the two links.
    QCOMPARE(recorder.opened.size(), 2);
    recorder.opened.clear();

    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    HtmlPanel *panel = panel_of(form);
    QVERIFY(panel->loadPage(LinkPage));
    const QString shown = panel->toPlainText();
    // A click, a navigation and a hover over a link each emit one of these; all three must stay
    // silent.
    QSignalSpy anchor(panel, &QTextBrowser::anchorClicked);
    QSignalSpy source(panel, &QTextBrowser::sourceChanged);
    QSignalSpy highlighted(panel, &QTextBrowser::highlighted);
    for (const char *link : {"text here", "mail link"}) {
        const QPoint at = middle_of_text(panel, link);
        // Through the window: delivered at once, so hovering the link is really tried.
        QTest::mouseMove(form.windowHandle(), panel->viewport()->mapTo(&form, at));
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(anchor.count(), 0);
    QCOMPARE(source.count(), 0);
    QCOMPARE(highlighted.count(), 0);
    QVERIFY(recorder.opened.isEmpty());
    // The source stays empty and the shown text unchanged: no navigation took place.
    QVERIFY(panel->source().isEmpty());
    QCOMPARE(panel->toPlainText(), shown);
}

void TestHelp::fetchesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("page");

    // A solid green PNG written to memory, so a browser that loads the file paints green pixels.
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));

    // %1 is replaced in fetchesNothing by the written file's URL.
    QTest::newRow("image file") << "green.png" << png
                                << "<html><body><p><img src=\"%1\"/></p></body></html>";
    // Large green text, so an applied style sheet would paint many green pixels.
    QTest::newRow("style sheet file")
        << "green.css" << QByteArray("p { color: #00ff00; font-size: 40px; }")
        << "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"/></head>"
           "<body><p>MMMMMMMM</p></body></html>";
}

void TestHelp::fetchesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, page);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // A file URL to the written file, which the temporary directory removes when the test ends.
    const QString html = page.arg(QUrl::fromLocalFile(file.fileName()).toString());

    // An ordinary browser reads the file and shows green.
    QTextBrowser reference;
    reference.resize(300, 200);
    reference.setHtml(html);
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    // More than 100 green pixels prove that a plain browser does load the local file.
    QVERIFY(count_pixels(grab_viewport(&reference), reference.viewport()->rect(), is_green) > 100);

    HtmlPanel panel;
    panel.resize(300, 200);
    QVERIFY(panel.loadPage(html));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Zero green: the panel neither shows the image nor applies the style sheet.
    QCOMPARE(count_pixels(grab_viewport(&panel), panel.viewport()->rect(), is_green), 0);
}

void TestHelp::backAreaHover()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *area = form.findChild<FillRectangle *>("Rectangle1");
    // Reads a pixel of the area's own grab, so what is painted is checked along with the fill
    // property.
    auto shown = [&] { return area->grab().toImage().pixel(3, 3); };
    QCOMPARE(shown(), 0xFF172230u);

    // Moves go through the window, which delivers them at once.
    QWindow *window = form.windowHandle();
    QTest::mouseMove(window, area->geometry().center());
    // Waits for the hover to change the fill.
    QTRY_COMPARE(area->fill(), 0xFF2B5697u);
    QCOMPARE(shown(), 0xFF2B5697u);

    // Onto the "Back" text is still inside the area.
    QLabel *label = form.findChild<QLabel *>("Label2");
    QTest::mouseMove(window, label->mapTo(&form, label->rect().center()));
    // A short wait gives any leave event time to arrive; the fill must not return while the
    // pointer is over the label.
    QTest::qWait(20);
    QCOMPARE(area->fill(), 0xFF2B5697u);

    // (300, 200) lies in the panel, below the toolbar and outside the back area.
    QTest::mouseMove(window, QPoint(300, 200));
    QTRY_COMPARE(area->fill(), 0xFF172230u);
    QCOMPARE(shown(), 0xFF172230u);
}

void TestHelp::closing_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("back button") << "Button1";
    QTest::newRow("back area") << "Rectangle1";
    QTest::newRow("back text") << "Label2";
}

void TestHelp::closing()
{
    QFETCH(QString, target);
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *widget = form.findChild<QWidget *>(target);
    // A click at the centre of the button, the area or the label must hide the form.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QTRY_VERIFY(!form.isVisible());
    // Hidden, not gone: the window can be shown again with its page.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(panel_of(form)->toPlainText().contains("Skyloom Help"));
}

void TestHelp::pressInsideReleaseOutsideKeepsOpen()
{
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *area = form.findChild<FillRectangle *>("Rectangle1");
    QSignalSpy clicked(area, &FillRectangle::clicked);
    QTest::mousePress(area, Qt::LeftButton, {}, area->rect().center());
    // Released 20 pixels past the area's right edge: clicked must not fire when the release is
    // outside the area.
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() + 20, 10));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(form.isVisible());
}

void TestHelp::keysAndMouseSection()
{
    // The page still parses as XML with the section in it, and the section is shown.
    QFile file(QStringLiteral(":/help/help.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument page;
    // Parses the raw file as XML, so malformed markup in the added section fails here before the
    // display is checked.
    QVERIFY(page.setContent(file.readAll()));
    THelpForm form(QStringLiteral("1.0.7.0"), QStringLiteral("9/22/2023"));
    const QString shown = panel_of(form)->toPlainText();
    for (const char *text :
         {"Keys and mouse", "Arrow keys: turn the globe", "F5: fetch the map again now",
          "Ctrl+S: save the picture", "F11: full screen on and off; Ctrl+Q: quit"})
        QVERIFY2(shown.contains(QLatin1String(text)), text);
}

// TestHelp and UrlRecorder are Q_OBJECT classes declared in this .cpp, hence the moc include after
// it.
SKYLOOM_TEST_MAIN(TestHelp)
#include "tst_help.moc"
