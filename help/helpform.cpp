/*
 * Sets up the help dialog. It loads the help page from the built-in resources into the HTML panel
 * and fills in the version line through elements found by id. The back button and the clickable
 * back area both close the dialog, and the area's fill changes as the pointer enters and leaves
 * it.
 */
#include "help/helpform.h"

#include "core/uilanguage.h"
#include "ui_helpform.h"
#include "widgets/darkstyle.h"
#include "widgets/fillrectangle.h"
#include "widgets/toolbaricons.h"

#include <QFile>

namespace {
QString read_help_page()
{
    // The page in the program's language where it has one, else the English page.
    const QString translated = QStringLiteral(":/help/help_%1.html").arg(ui_language());
    // With no language set, the English page is read without looking for a translation.
    QFile file(!ui_language().isEmpty() && QFile::exists(translated)
                   ? translated
                   : QStringLiteral(":/help/help.html"));
    // A page that cannot be opened gives an empty string, which the panel then loads like any
    // other page.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The pages are stored in ISO-8859-1, as their XML declarations say.
    return QString::fromLatin1(file.readAll());
}
} // namespace

// The library is static, so its resources are registered by hand.
static void init_resources() { Q_INIT_RESOURCE(help); }

THelpForm::THelpForm(QString fileVersion, QString buildDate, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::THelpForm>())
    , m_fileVersion(std::move(fileVersion))
    , m_buildDate(std::move(buildDate))
{
    // Comes before the page is read below, which opens a file from the help resource.
    init_resources();
    ui->setupUi(this);
    // A top-level window with a title, system menu, maximise and close buttons, and no minimise
    // button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The icon is drawn once, for the dialog's device pixel ratio at construction.
    ui->Button1->setIcon(back_arrow_icon(devicePixelRatioF()));
    set_font_pixel_size(ui->Label1, 20);

    connect(ui->Button1, &QToolButton::clicked, this, &THelpForm::CloseHelpButtonClick);
    ui->Rectangle1->setFill(BackAreaFill);
    connect(ui->Rectangle1, &FillRectangle::clicked, this, &THelpForm::CloseHelpButtonClick);
    connect(ui->Rectangle1, &FillRectangle::mouseEntered, this, &THelpForm::Rectangle1MouseEnter);
    connect(ui->Rectangle1, &FillRectangle::mouseLeft, this, &THelpForm::Rectangle1MouseLeave);

    ui->HtPanel1->loadPage(read_help_page());
    // Runs after loadPage: set_html_text edits elements of the parsed page and changes nothing
    // without one.
    FormCreate();
}

THelpForm::~THelpForm() = default;

void THelpForm::FormCreate()
{
    // With version V and build B this gives "Version: V (B) ", keeping the trailing space of the
    // translated text.
    set_html_text(QStringLiteral("version"),
                  tr("Version: %1 (%2) ").arg(m_fileVersion, m_buildDate));
    set_html_text(QStringLiteral("year"), QString::number(2023));
}

void THelpForm::set_html_text(const QString &id, const QString &text)
{
    ui->HtPanel1->setElementText(id, text);
}

void THelpForm::CloseHelpButtonClick() { close(); }

// Enter and leave only swap the fill; a click on the area closes the dialog, as the button does.
void THelpForm::Rectangle1MouseEnter() { ui->Rectangle1->setFill(BackAreaHover); }

void THelpForm::Rectangle1MouseLeave() { ui->Rectangle1->setFill(BackAreaFill); }
