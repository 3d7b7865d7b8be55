#include "readout/readouttext.h"

#include "core/uilanguage.h"
#include "legend/legendscale.h"
#include "readout/scalematch.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTime>

#include <functional>

#include <cmath>

namespace {
const QString Dash = QStringLiteral("–");

// The cells between two labels have no label of their own; these are their lower bounds,
// halfway-ish steps written as the labels are.
const QStringList &rain_between(bool inches)
{
    static const QStringList millimetres = {QStringLiteral("0.3"), QStringLiteral("1"),
                                            QStringLiteral("3.5"), QStringLiteral("10"),
                                            QStringLiteral("20")};
    static const QStringList inch = {QStringLiteral(".01"), QStringLiteral(".04"),
                                     QStringLiteral(".14"), QStringLiteral(".4"),
                                     QStringLiteral(".8")};
    return inches ? inch : millimetres;
}

const QStringList &snow_between(bool inches)
{
    static const QStringList millimetres = {QStringLiteral("0.3"), QStringLiteral("1"),
                                            QStringLiteral("3.5"), QStringLiteral("7.5"),
                                            QStringLiteral("12.5")};
    static const QStringList inch = {QStringLiteral(".01"), QStringLiteral(".04"),
                                     QStringLiteral(".14"), QStringLiteral(".3"),
                                     QStringLiteral(".5")};
    return inches ? inch : millimetres;
}

const QList<int> WindBetweenKnots = {4, 12, 20, 30, 40, 52, 70, 90, 110};

// A label's number without its unit: "25 (mm/h)" and "15(mm/h)" give the number, the blank
// first inch label nothing.
QString label_number(const QString &label)
{
    return label.section(QLatin1Char('('), 0, 0).trimmed();
}

// "lower–upper", "up to upper" without a lower bound, "over lower" for the last cell.
QString cell_class(const QStringList &bounds, int cell)
{
    const QString lower = localized_number(bounds.value(cell));
    if (cell + 1 >= bounds.size())
        //: The readout's heaviest class of rain, snow or wind: "over 25".
        return QCoreApplication::translate("Readout", "over %1").arg(lower);
    const QString upper = localized_number(bounds.at(cell + 1));
    //: The readout's lightest class of rain or snow in inches: "up to .01".
    return lower.trimmed().isEmpty() ? QCoreApplication::translate("Readout", "up to %1").arg(upper)
                                     : lower + Dash + upper;
}

// Each cell's lower bound: the labels on every second cell, the in-between values elsewhere.
QStringList cell_bounds(const QStringList &labels, const QStringList &between)
{
    QStringList bounds;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        bounds << label_number(labels[i]);
        if (i < between.size())
            bounds << between[i];
    }
    return bounds;
}

QString approximately(int value, const QString &unit, bool signedValue = false)
{
    const QString number =
        signedValue && value > 0 ? QStringLiteral("+%1").arg(value) : localized_number(value);
    //: The readout's value of a map colour: "≈ 23 °C". Keep the "≈ ".
    return QCoreApplication::translate("Readout", "≈ %1 %2").arg(number, unit);
}

QString ramp_text(const LegendScale &scale, RampValues values, double neutral, QRgb colour,
                  const std::function<QString(double)> &text)
{
    const ScaleMatch match = match_ramp(scale.colours, colour, values.stopOf(neutral));
    return match.distance <= MaxScaleDistance ? text(values.at(match.stop)) : QString();
}

QString rain_snow_text(QRgb colour, bool inches)
{
    const LegendScale rain = rain_scale();
    const LegendScale snow = snow_scale();
    const ScaleMatch r = match_cells(rain.colours, colour);
    const ScaleMatch s = match_cells(snow.colours, colour);
    if (qMin(r.distance, s.distance) > MaxScaleDistance)
        return {};
    const QString unit = rain_unit(inches);
    const QStringList rainBounds = cell_bounds(rain_label_texts(inches), rain_between(inches));
    const QStringList snowBounds = cell_bounds(snow_label_texts(inches), snow_between(inches));
    // The heaviest cells have one colour in both halves of the legend.
    if (r.cell == s.cell && rain.colours[r.cell] == snow.colours[s.cell])
        //: The readout where rain and snow share a colour: "Rain over 25 or snow over 15 mm/h".
        return QCoreApplication::translate("Readout", "Rain %1 or snow %2 %3")
            .arg(cell_class(rainBounds, r.cell), cell_class(snowBounds, s.cell), unit);
    if (r.distance <= s.distance)
        //: The readout's rain class: "Rain 1–2 mm/h".
        return QCoreApplication::translate("Readout", "Rain %1 %2")
            .arg(cell_class(rainBounds, r.cell), unit);
    //: The readout's snow class: "Snow 1–2 mm/h".
    return QCoreApplication::translate("Readout", "Snow %1 %2")
        .arg(cell_class(snowBounds, s.cell), unit);
}

QString wind_text(QRgb colour, bool mph)
{
    const ScaleMatch match = match_cells(wind_scale().colours, colour);
    if (match.distance > MaxScaleDistance)
        return {};
    QStringList bounds;
    const QList<int> &labels = wind_label_knots();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (const int knots :
             {labels[i], int(i) < WindBetweenKnots.size() ? WindBetweenKnots[i] : -1})
            if (knots >= 0)
                bounds << QString::number(mph ? knots_to_mph(knots) : knots);
    }
    return cell_class(bounds, match.cell) + QLatin1Char(' ') + wind_unit(mph);
}
} // namespace

QString position_text(double latitude, double longitude)
{
    // Rounded first, so a point just south of the equator reads 0.0° N rather than 0.0° S.
    const double lat = std::round(latitude * 10) / 10;
    const double lon = std::round(longitude * 10) / 10;
    //: Latitude and longitude under the pointer: "41.9° N 12.5° E".
    return QCoreApplication::translate("Readout", "%1° %2 %3° %4")
        .arg(localized_number(std::abs(lat), 1),
             //: Hemisphere letter after a latitude: south.
             lat < 0 ? QCoreApplication::translate("Readout", "S")
                     //: Hemisphere letter after a latitude: north.
                     : QCoreApplication::translate("Readout", "N"),
             localized_number(std::abs(lon), 1),
             //: Hemisphere letter after a longitude: west.
             lon < 0 ? QCoreApplication::translate("Readout", "W")
                     //: Hemisphere letter after a longitude: east.
                     : QCoreApplication::translate("Readout", "E"));
}

QString solar_time_text(double longitude, const QDateTime &utc, const QLocale &locale)
{
    const QTime now = utc.toUTC().time();
    constexpr int Day = 24 * 60 * 60;
    int seconds = int(std::lround(now.msecsSinceStartOfDay() / 1000.0 + longitude * 240));
    seconds = ((seconds % Day) + Day) % Day;
    // Minutes are as precise as a place under a pointer; some locales' short times have
    // seconds too.
    static const QRegularExpression secondsField(QStringLiteral("[:.]?s+"));
    const QString format = locale.timeFormat(QLocale::ShortFormat).remove(secondsField);
    //: The mean solar time under the pointer in the Day/Night view: "2:05 PM solar time".
    return QCoreApplication::translate("Readout", "%1 solar time")
        .arg(locale.toString(QTime(0, 0).addSecs(seconds), format));
}

QString map_value_text(ViewKind kind, QRgb colour, const UnitFlags &units)
{
    switch (kind) {
    case View::Temperature:
        return ramp_text(temperature_scale(), TemperatureRamp, 0, colour, [&](double celsius) {
            const double shown = units.fahrenheit ? celsius * 1.8 + 32 : celsius;
            return approximately(qRound(shown), temperature_unit(units.fahrenheit));
        });
    case View::ClimateChange:
        return ramp_text(change_scale(), ChangeRamp, 0, colour, [&](double celsius) {
            const double shown = units.fahrenheit ? celsius * 1.8 : celsius;
            return approximately(qRound(shown), temperature_unit(units.fahrenheit), true);
        });
    case View::Pressure:
        return ramp_text(pressure_scale(), PressureRamp, 1013, colour,
                         [](double hpa) { return approximately(qRound(hpa), pressure_unit()); });
    case View::Wind:
        return wind_text(colour, units.mph);
    case View::RainSnow:
        return rain_snow_text(colour, units.inchesPerHour);
    default:
        return {};
    }
}
