/*
 * Gathers what the program reports about itself: its file version, the major part of that version,
 * a build date in the user's short date format, and the folder for its data files.
 * load_product_info drives the work: it reads the executable's version, takes its major part, and
 * passes that to data_folder. data_folder either uses a chosen folder or asks
 * platform_data_dir_sources for the platform's candidates and lets resolve_data_dir pick among
 * them. DataDirSources lets resolve_data_dir run on candidates handed in, apart from the platform
 * lookups.
 */
#include "product/productinfo.h"

#include "product/productcodes.h"
#include "product/verinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <QLocale>

namespace {
QString format_build_date()
{
    // The locale's short date, always with a four-digit year.
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // A pattern such as "d/M/yy" becomes "d/M/yyyy"; one that already has "yyyy" is left alone,
    // since the replace would otherwise give "yyyyyyyy".
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(QDate(2023, 9, 22), pattern);
}
} // namespace

QString with_separator(const QString &folder)
{
    // An empty folder gives "/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

DataDirSources platform_data_dir_sources(const QString &versionMajor)
{
    DataDirSources sources;
    sources.sharedDataLocation =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The value is captured so the machine-wide lookup only runs if resolve_data_dir calls it,
    // which it does only when the shared location is empty.
    sources.readSystemValue = [versionMajor] {
        QSettings settings(QSettings::NativeFormat, QSettings::SystemScope,
                           QLatin1String(MakerFullName), QLatin1String(ProductName));
        return settings.value(versionMajor + QLatin1String("/UserFilesPath")).toString();
    };
    sources.executableFolder = QCoreApplication::applicationDirPath();
    return sources;
}

QString resolve_data_dir(const QString &makerFullName, const QString &productName,
                         const QString &makerShortName, const DataDirSources &sources)
{
    Q_UNUSED(makerFullName) // names the machine-wide settings inside readSystemValue
    const QString exeFolder = with_separator(sources.executableFolder);
    const QString tail = makerShortName + QLatin1Char('/') + productName + QLatin1Char('/');
    QString candidate;
    // Order of preference: the shared data folder plus MakerShortName/ProductName/, then the
    // machine-wide value plus the same tail, then the executable's folder.
    if (!sources.sharedDataLocation.isEmpty()) {
        candidate = with_separator(sources.sharedDataLocation) + tail;
    } else {
        const QString value = sources.readSystemValue ? sources.readSystemValue() : QString();
        candidate = value.isEmpty() ? exeFolder : with_separator(value) + tail;
    }
    // Nothing is created here; a candidate that is not an existing folder falls back to the
    // executable's folder.
    return QFileInfo(candidate).isDir() ? candidate : exeFolder;
}

// "10.2.1" gives "10.", and an empty version gives an empty string.
QString version_major(const QString &fileVersion) { return fileVersion.left(3); }

QString data_folder(const QString &chosen, const QString &versionMajor)
{
    if (!chosen.isEmpty()) {
        // A relative choice is resolved against the current working folder.
        const QString folder = QFileInfo(chosen).absoluteFilePath();
        QDir().mkpath(folder);
        return with_separator(folder);
    }
    // As an installer would, the platform's folder is made on a first start, so that an
    // installed copy does not fall back to its read-only program folder.
    const DataDirSources sources = platform_data_dir_sources(versionMajor);
    // Without this, resolve_data_dir's existence check would send a first start to the
    // executable's folder.
    if (!sources.sharedDataLocation.isEmpty())
        QDir().mkpath(with_separator(sources.sharedDataLocation) + QLatin1String(MakerShortName) +
                      QLatin1Char('/') + QLatin1String(ProductName));
    return resolve_data_dir(QLatin1String(MakerFullName), QLatin1String(ProductName),
                            QLatin1String(MakerShortName), sources);
}

ProductInfo load_product_info()
{
    ProductInfo product;
    {
        // The block ends the version reader's lifetime once its version has been copied.
        TEPInfoExe info;
        info.FExeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        info.Execute();
        product.fileVersion = info.FFileVersion;
    }
    product.versionMajor = version_major(product.fileVersion);
    product.buildDate = format_build_date();
    product.dataDir = data_folder(QString(), product.versionMajor);
    return product;
}
