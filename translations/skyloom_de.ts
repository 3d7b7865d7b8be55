<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 (or %2)</source>
        <extracomment>--help: the view names, then their short forms. The names themselves stay English.</extracomment>
        <translation>%1 (oder %2)</translation>
    </message>
    <message>
        <source>Shows the Earth as a 3D globe draped with the day&apos;s weather maps.</source>
        <translation>Zeigt die Erde als 3D-Globus mit den Wetterkarten des Tages.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Zeigt diese Hilfe und beendet sich.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Zeigt die Version und beendet sich.</translation>
    </message>
    <message>
        <source>Starts with the view NAME: %1.</source>
        <extracomment>--help: NAME is the value&apos;s placeholder as the line above the text shows it.</extracomment>
        <translation>Startet mit der Ansicht NAME: %1.</translation>
    </message>
    <message>
        <source>NAME</source>
        <extracomment>--help: the placeholder of --view&apos;s value.</extracomment>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Keeps settings and maps in DIR.</source>
        <translation>Legt Einstellungen und Karten in ORDNER ab.</translation>
    </message>
    <message>
        <source>DIR</source>
        <extracomment>--help: the placeholder of --data-dir&apos;s folder.</extracomment>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>Fetches the maps from URL (https only).</source>
        <translation>Lädt die Karten von URL (nur https).</translation>
    </message>
    <message>
        <source>URL</source>
        <extracomment>--help: the placeholder of --map-server&apos;s address.</extracomment>
        <translation>URL</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Aufruf: %1 [Optionen]</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>unknown view &apos;%1&apos;: choose one of %2.</source>
        <translation>unbekannte Ansicht „%1“: Wählen Sie eine von %2.</translation>
    </message>
    <message>
        <source>--data-dir needs a folder.</source>
        <translation>--data-dir braucht einen Ordner.</translation>
    </message>
    <message>
        <source>--map-server needs an https:// URL with a host name, not &apos;%1&apos;.</source>
        <translation>--map-server braucht eine https://-URL mit Rechnernamen, nicht „%1“.</translation>
    </message>
    <message>
        <source>Draws the globe with NAME: cpu (no OpenGL) or gl. Without it, OpenGL draws where the display has a graphics card&apos;s, the CPU otherwise.</source>
        <translation>Zeichnet den Globus mit NAME: cpu (ohne OpenGL) oder gl. Ohne die Angabe zeichnet OpenGL, wo die Anzeige eine Grafikkarte hat, sonst der Prozessor.</translation>
    </message>
    <message>
        <source>unknown renderer &apos;%1&apos;: choose cpu or gl.</source>
        <translation>unbekannter Renderer „%1“: cpu oder gl wählen.</translation>
    </message>
</context>
<context>
    <name>GlobeActions</name>
    <message>
        <source>Turn left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Turn up</source>
        <translation>Nach oben drehen</translation>
    </message>
    <message>
        <source>Turn down</source>
        <translation>Nach unten drehen</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation>Ansicht zurücksetzen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Bild speichern …</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Previous frame</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Abspielen oder anhalten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Realistic day and night</source>
        <extracomment>Menu entry: the true day and night for the date instead of the terminator now.</extracomment>
        <translation>Realistischer Tag und Nacht</translation>
    </message>
    <message>
        <source>%1 frames a second</source>
        <translation>%1 Bilder pro Sekunde</translation>
    </message>
    <message>
        <source>1 frame a second</source>
        <translation>1 Bild pro Sekunde</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Wiedergabetempo</translation>
    </message>
</context>
<context>
    <name>GlobePicture</name>
    <message>
        <source>Save picture</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
</context>
<context>
    <name>GlobeRenderer</name>
    <message>
        <source>This display offers no OpenGL 2.1, 3.3 or ES 2.0; the globe cannot be drawn.</source>
        <translation>Diese Anzeige bietet weder OpenGL 2.1, 3.3 noch ES 2.0; der Globus kann nicht gezeichnet werden.</translation>
    </message>
    <message>
        <source>The globe cannot be drawn: %1</source>
        <translation>Der Globus kann nicht gezeichnet werden: %1</translation>
    </message>
</context>
<context>
    <name>Legend</name>
    <message>
        <source>Rain</source>
        <extracomment>The caption over the rain half of the rain/snow legend.</extracomment>
        <translation>Regen</translation>
    </message>
    <message>
        <source>Snow</source>
        <extracomment>The caption over the snow half of the rain/snow legend.</extracomment>
        <translation>Schnee</translation>
    </message>
    <message>
        <source>°F</source>
        <extracomment>Unit symbol of degrees Fahrenheit, in the legend and the readout.</extracomment>
        <translation>°F</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>mph</source>
        <extracomment>Unit symbol of miles per hour, in the legend and the readout.</extracomment>
        <translation>mph</translation>
    </message>
    <message>
        <source>kt</source>
        <translation>kn</translation>
    </message>
    <message>
        <source>in/h</source>
        <extracomment>Unit symbol of inches of rain or snow per hour, in the readout.</extracomment>
        <translation>in/h</translation>
    </message>
    <message>
        <source>mm/h</source>
        <translation>mm/h</translation>
    </message>
    <message>
        <source>hPa</source>
        <extracomment>Unit symbol of hectopascals, in the legend and the readout.</extracomment>
        <translation>hPa</translation>
    </message>
</context>
<context>
    <name>Maps</name>
    <message>
        <source>Map shown, but it could not be saved in </source>
        <translation>Karte angezeigt, aber sie konnte nicht gespeichert werden in </translation>
    </message>
    <message>
        <source>Internet File Not Found</source>
        <translation>Internetdatei nicht gefunden</translation>
    </message>
    <message>
        <source>The answer took too long</source>
        <translation>Die Antwort dauerte zu lange</translation>
    </message>
    <message>
        <source>Internet File Too Large</source>
        <translation>Internetdatei zu groß</translation>
    </message>
    <message>
        <source>Cannot Connect to Internet</source>
        <translation>Keine Verbindung zum Internet</translation>
    </message>
    <message>
        <source>Image Error</source>
        <translation>Bildfehler</translation>
    </message>
    <message>
        <source>Cannot Open File</source>
        <translation>Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No address for this frame</source>
        <translation>Keine Adresse für dieses Bild</translation>
    </message>
</context>
<context>
    <name>Numbers</name>
    <message>
        <source>-</source>
        <extracomment>The sign before a negative number in the legends and the readout; typographically usually the minus sign U+2212 rather than the hyphen.</extracomment>
        <translation>−</translation>
    </message>
</context>
<context>
    <name>Readout</name>
    <message>
        <source>about </source>
        <extracomment>Spoken by a screen reader in place of the readout&apos;s &quot;≈ &quot;.</extracomment>
        <translation>etwa </translation>
    </message>
    <message>
        <source> to </source>
        <extracomment>Spoken by a screen reader in place of the dash of a range, as in &quot;16–20 kt&quot;.</extracomment>
        <translation> bis </translation>
    </message>
    <message>
        <source>over %1</source>
        <extracomment>The readout&apos;s heaviest class of rain, snow or wind: &quot;over 25&quot;.</extracomment>
        <translation>über %1</translation>
    </message>
    <message>
        <source>up to %1</source>
        <extracomment>The readout&apos;s lightest class of rain or snow in inches: &quot;up to .01&quot;.</extracomment>
        <translation>bis %1</translation>
    </message>
    <message>
        <source>≈ %1 %2</source>
        <extracomment>The readout&apos;s value of a map colour: &quot;≈ 23 °C&quot;. Keep the &quot;≈ &quot;.</extracomment>
        <translation>≈ %1 %2</translation>
    </message>
    <message>
        <source>Rain %1 or snow %2 %3</source>
        <extracomment>The readout where rain and snow share a colour: &quot;Rain over 25 or snow over 15 mm/h&quot;.</extracomment>
        <translation>Regen %1 oder Schnee %2 %3</translation>
    </message>
    <message>
        <source>Rain %1 %2</source>
        <extracomment>The readout&apos;s rain class: &quot;Rain 1–2 mm/h&quot;.</extracomment>
        <translation>Regen %1 %2</translation>
    </message>
    <message>
        <source>Snow %1 %2</source>
        <extracomment>The readout&apos;s snow class: &quot;Snow 1–2 mm/h&quot;.</extracomment>
        <translation>Schnee %1 %2</translation>
    </message>
    <message>
        <source>%1° %2 %3° %4</source>
        <extracomment>Latitude and longitude under the pointer: &quot;41.9° N 12.5° E&quot;.</extracomment>
        <translation>%1° %2 %3° %4</translation>
    </message>
    <message>
        <source>S</source>
        <extracomment>Hemisphere letter after a latitude: south.</extracomment>
        <translation>S</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>W</source>
        <extracomment>Hemisphere letter after a longitude: west.</extracomment>
        <translation>W</translation>
    </message>
    <message>
        <source>E</source>
        <translation>O</translation>
    </message>
    <message>
        <source>%1 solar time</source>
        <extracomment>The mean solar time under the pointer in the Day/Night view: &quot;2:05 PM solar time&quot;.</extracomment>
        <translation>%1 Sonnenzeit</translation>
    </message>
</context>
<context>
    <name>ReadoutOverlay</name>
    <message>
        <source>Under the pointer</source>
        <translation>Unter dem Mauszeiger</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to </source>
        <translation>Schreiben nicht möglich: </translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Global Temps</source>
        <translation>Temperaturen weltweit</translation>
    </message>
    <message>
        <source>Global Rain/Snow</source>
        <translation>Regen/Schnee weltweit</translation>
    </message>
    <message>
        <source>Global Wind/Pressure</source>
        <translation>Wind/Luftdruck weltweit</translation>
    </message>
    <message>
        <source>Climate Change</source>
        <extracomment>The status line title of the temperature anomaly view.</extracomment>
        <translation>Klimawandel</translation>
    </message>
    <message>
        <source>Global Pressure</source>
        <translation>Luftdruck weltweit</translation>
    </message>
    <message>
        <source>Day / Night</source>
        <translation>Tag / Nacht</translation>
    </message>
    <message>
        <source>Globe showing %1 at %2</source>
        <extracomment>What a screen reader says of the globe: %1 the view&apos;s button text, %2 the time now.</extracomment>
        <translation>Globus zeigt %1 um %2</translation>
    </message>
    <message>
        <source>Globe showing the %1 map of %2</source>
        <extracomment>What a screen reader says of the globe: %1 the view&apos;s button text, %2 the map&apos;s date.</extracomment>
        <translation>Globus zeigt die Karte %1 vom %2</translation>
    </message>
    <message>
        <source> (forecast, %1)</source>
        <extracomment>Added to &quot;Globe showing the %1 map of %2&quot;: how far the forecast frame is from now.</extracomment>
        <translation> (Vorhersage, %1)</translation>
    </message>
    <message>
        <source>. The last refresh failed: </source>
        <translation>. Die letzte Aktualisierung ist fehlgeschlagen: </translation>
    </message>
    <message>
        <source>The last refresh failed: </source>
        <translation>Die letzte Aktualisierung ist fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Version: %1 (%2) </source>
        <translation>Version: %1 (%2) </translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Rain/Snow</source>
        <translation>Regen/Schnee</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Luftdruck</translation>
    </message>
    <message>
        <source>Climate Change</source>
        <extracomment>A button of the narrow views column: about 14 characters at most</extracomment>
        <translation>Klimawandel</translation>
    </message>
    <message>
        <source>Day/Night</source>
        <translation>Tag/Nacht</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Forecast frame not loaded: </source>
        <translation>Vorhersagebild nicht geladen: </translation>
    </message>
    <message>
        <source>Unable to save the picture to </source>
        <translation>Das Bild konnte nicht gespeichert werden unter </translation>
    </message>
    <message>
        <source>Wind/Pressure</source>
        <translation>Wind/Luftdruck</translation>
    </message>
    <message>
        <source>No forecast frames for Day / Night</source>
        <translation>Keine Vorhersagebilder für Tag / Nacht</translation>
    </message>
    <message>
        <source>No forecast frames for this map</source>
        <translation>Keine Vorhersagebilder für diese Karte</translation>
    </message>
</context>
<context>
    <name>TSettingsForm</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>Anzeige:</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Celsius</source>
        <translation>Celsius</translation>
    </message>
    <message>
        <source>Fahrenheit</source>
        <translation>Fahrenheit</translation>
    </message>
    <message>
        <source>Wind Speed</source>
        <translation>Windgeschwindigkeit</translation>
    </message>
    <message>
        <source>Knots</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>Miles Per Hour</source>
        <translation>Meilen pro Stunde</translation>
    </message>
    <message>
        <source>Rain/Snow</source>
        <translation>Regen/Schnee</translation>
    </message>
    <message>
        <source>Milimeters Per Hour</source>
        <translation>Millimeter pro Stunde</translation>
    </message>
    <message>
        <source>Inches Per Hour</source>
        <translation>Zoll pro Stunde</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Ortszeit</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
</context>
<context>
    <name>TimeBar</name>
    <message>
        <source>Previous frame</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Now</source>
        <extracomment>The time bar&apos;s button back to the present map; short, the bar is narrow.</extracomment>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>loading…</source>
        <translation>lädt …</translation>
    </message>
    <message>
        <source>Loading frames</source>
        <translation>Bilder werden geladen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
</context>
<context>
    <name>TimeSlider</name>
    <message>
        <source>Forecast time</source>
        <translation>Vorhersagezeit</translation>
    </message>
    <message>
        <source> (Now)</source>
        <extracomment>After the time of the forecast frame that is the present map.</extracomment>
        <translation> (jetzt)</translation>
    </message>
    <message>
        <source>Not loaded: </source>
        <translation>Nicht geladen: </translation>
    </message>
</context>
</TS>
