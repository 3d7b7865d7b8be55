<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 (or %2)</source>
        <extracomment>--help: the view names, then their short forms. The names themselves stay English.</extracomment>
        <translation>%1 (o %2)</translation>
    </message>
    <message>
        <source>Shows the Earth as a 3D globe draped with the day&apos;s weather maps.</source>
        <translation>Muestra la Tierra como un globo 3D cubierto con los mapas del tiempo del día.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Muestra esta ayuda y termina.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Muestra la versión y termina.</translation>
    </message>
    <message>
        <source>Starts with the view NAME: %1.</source>
        <extracomment>--help: NAME is the value&apos;s placeholder as the line above the text shows it.</extracomment>
        <translation>Empieza con la vista NOMBRE: %1.</translation>
    </message>
    <message>
        <source>NAME</source>
        <extracomment>--help: the placeholder of --view&apos;s value.</extracomment>
        <translation>NOMBRE</translation>
    </message>
    <message>
        <source>Keeps settings and maps in DIR.</source>
        <translation>Guarda los ajustes y los mapas en CARPETA.</translation>
    </message>
    <message>
        <source>DIR</source>
        <extracomment>--help: the placeholder of --data-dir&apos;s folder.</extracomment>
        <translation>CARPETA</translation>
    </message>
    <message>
        <source>Fetches the maps from URL (https only).</source>
        <translation>Descarga los mapas de URL (solo https).</translation>
    </message>
    <message>
        <source>URL</source>
        <extracomment>--help: the placeholder of --map-server&apos;s address.</extracomment>
        <translation>URL</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Uso: %1 [opciones]</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>argumento inesperado «%1».</translation>
    </message>
    <message>
        <source>unknown view &apos;%1&apos;: choose one of %2.</source>
        <translation>vista desconocida «%1»: elija una de %2.</translation>
    </message>
    <message>
        <source>--data-dir needs a folder.</source>
        <translation>--data-dir necesita una carpeta.</translation>
    </message>
    <message>
        <source>--map-server needs an https:// URL with a host name, not &apos;%1&apos;.</source>
        <translation>--map-server necesita una URL https:// con nombre de servidor, no «%1».</translation>
    </message>
    <message>
        <source>Draws the globe with NAME: cpu (no OpenGL) or gl. Without it, OpenGL draws where the display has a graphics card&apos;s, the CPU otherwise.</source>
        <translation>Dibuja el globo con NAME: cpu (sin OpenGL) o gl. Sin esta opción, dibuja OpenGL donde la pantalla tiene una tarjeta gráfica y, si no, el procesador.</translation>
    </message>
    <message>
        <source>unknown renderer &apos;%1&apos;: choose cpu or gl.</source>
        <translation>motor de dibujo «%1» desconocido: elija cpu o gl.</translation>
    </message>
</context>
<context>
    <name>GlobeActions</name>
    <message>
        <source>Turn left</source>
        <translation>Girar a la izquierda</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>Girar a la derecha</translation>
    </message>
    <message>
        <source>Turn up</source>
        <translation>Girar hacia arriba</translation>
    </message>
    <message>
        <source>Turn down</source>
        <translation>Girar hacia abajo</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation>Restablecer la vista</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Guardar imagen…</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Previous frame</source>
        <translation>Fotograma anterior</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>Fotograma siguiente</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Realistic day and night</source>
        <extracomment>Menu entry: the true day and night for the date instead of the terminator now.</extracomment>
        <translation>Día y noche realistas</translation>
    </message>
    <message>
        <source>%1 frames a second</source>
        <translation>%1 fotogramas por segundo</translation>
    </message>
    <message>
        <source>1 frame a second</source>
        <translation>1 fotograma por segundo</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Velocidad de reproducción</translation>
    </message>
</context>
<context>
    <name>GlobePicture</name>
    <message>
        <source>Save picture</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>Imágenes PNG (*.png)</translation>
    </message>
</context>
<context>
    <name>GlobeRenderer</name>
    <message>
        <source>This display offers no OpenGL 2.1, 3.3 or ES 2.0; the globe cannot be drawn.</source>
        <translation>Esta pantalla no ofrece OpenGL 2.1, 3.3 ni ES 2.0; no se puede dibujar el globo.</translation>
    </message>
    <message>
        <source>The globe cannot be drawn: %1</source>
        <translation>No se puede dibujar el globo: %1</translation>
    </message>
</context>
<context>
    <name>Legend</name>
    <message>
        <source>Rain</source>
        <extracomment>The caption over the rain half of the rain/snow legend.</extracomment>
        <translation>Lluvia</translation>
    </message>
    <message>
        <source>Snow</source>
        <extracomment>The caption over the snow half of the rain/snow legend.</extracomment>
        <translation>Nieve</translation>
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
        <translation>Mapa mostrado, pero no se pudo guardar en </translation>
    </message>
    <message>
        <source>Internet File Not Found</source>
        <translation>Archivo de Internet no encontrado</translation>
    </message>
    <message>
        <source>The answer took too long</source>
        <translation>La respuesta tardó demasiado</translation>
    </message>
    <message>
        <source>Internet File Too Large</source>
        <translation>Archivo de Internet demasiado grande</translation>
    </message>
    <message>
        <source>Cannot Connect to Internet</source>
        <translation>No se puede conectar a Internet</translation>
    </message>
    <message>
        <source>Image Error</source>
        <translation>Error de imagen</translation>
    </message>
    <message>
        <source>Cannot Open File</source>
        <translation>No se puede abrir el archivo</translation>
    </message>
    <message>
        <source>No address for this frame</source>
        <translation>No hay dirección para este fotograma</translation>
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
        <translation>unos </translation>
    </message>
    <message>
        <source> to </source>
        <extracomment>Spoken by a screen reader in place of the dash of a range, as in &quot;16–20 kt&quot;.</extracomment>
        <translation> a </translation>
    </message>
    <message>
        <source>over %1</source>
        <extracomment>The readout&apos;s heaviest class of rain, snow or wind: &quot;over 25&quot;.</extracomment>
        <translation>más de %1</translation>
    </message>
    <message>
        <source>up to %1</source>
        <extracomment>The readout&apos;s lightest class of rain or snow in inches: &quot;up to .01&quot;.</extracomment>
        <translation>hasta %1</translation>
    </message>
    <message>
        <source>≈ %1 %2</source>
        <extracomment>The readout&apos;s value of a map colour: &quot;≈ 23 °C&quot;. Keep the &quot;≈ &quot;.</extracomment>
        <translation>≈ %1 %2</translation>
    </message>
    <message>
        <source>Rain %1 or snow %2 %3</source>
        <extracomment>The readout where rain and snow share a colour: &quot;Rain over 25 or snow over 15 mm/h&quot;.</extracomment>
        <translation>Lluvia %1 o nieve %2 %3</translation>
    </message>
    <message>
        <source>Rain %1 %2</source>
        <extracomment>The readout&apos;s rain class: &quot;Rain 1–2 mm/h&quot;.</extracomment>
        <translation>Lluvia %1 %2</translation>
    </message>
    <message>
        <source>Snow %1 %2</source>
        <extracomment>The readout&apos;s snow class: &quot;Snow 1–2 mm/h&quot;.</extracomment>
        <translation>Nieve %1 %2</translation>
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
        <translation>O</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>%1 solar time</source>
        <extracomment>The mean solar time under the pointer in the Day/Night view: &quot;2:05 PM solar time&quot;.</extracomment>
        <translation>%1 hora solar</translation>
    </message>
</context>
<context>
    <name>ReadoutOverlay</name>
    <message>
        <source>Under the pointer</source>
        <translation>Bajo el puntero</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to </source>
        <translation>No se puede escribir en </translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Global Temps</source>
        <translation>Temperaturas globales</translation>
    </message>
    <message>
        <source>Global Rain/Snow</source>
        <translation>Lluvia/nieve global</translation>
    </message>
    <message>
        <source>Global Wind/Pressure</source>
        <translation>Viento/presión global</translation>
    </message>
    <message>
        <source>Climate Change</source>
        <extracomment>The status line title of the temperature anomaly view.</extracomment>
        <translation>Cambio climático</translation>
    </message>
    <message>
        <source>Global Pressure</source>
        <translation>Presión global</translation>
    </message>
    <message>
        <source>Day / Night</source>
        <translation>Día / noche</translation>
    </message>
    <message>
        <source>Globe showing %1 at %2</source>
        <extracomment>What a screen reader says of the globe: %1 the view&apos;s button text, %2 the time now.</extracomment>
        <translation>Globo que muestra %1 a las %2</translation>
    </message>
    <message>
        <source>Globe showing the %1 map of %2</source>
        <extracomment>What a screen reader says of the globe: %1 the view&apos;s button text, %2 the map&apos;s date.</extracomment>
        <translation>Globo que muestra el mapa %1 del %2</translation>
    </message>
    <message>
        <source> (forecast, %1)</source>
        <extracomment>Added to &quot;Globe showing the %1 map of %2&quot;: how far the forecast frame is from now.</extracomment>
        <translation> (previsión, %1)</translation>
    </message>
    <message>
        <source>. The last refresh failed: </source>
        <translation>. La última actualización falló: </translation>
    </message>
    <message>
        <source>The last refresh failed: </source>
        <translation>La última actualización falló: </translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Version: %1 (%2) </source>
        <translation>Versión: %1 (%2) </translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Views</source>
        <translation>Vistas</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Rain/Snow</source>
        <translation>Lluvia/nieve</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Viento</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Presión</translation>
    </message>
    <message>
        <source>Climate Change</source>
        <extracomment>A button of the narrow views column: about 14 characters at most</extracomment>
        <translation>Cambio climático</translation>
    </message>
    <message>
        <source>Day/Night</source>
        <translation>Día/noche</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Forecast frame not loaded: </source>
        <translation>Fotograma de previsión no cargado: </translation>
    </message>
    <message>
        <source>Unable to save the picture to </source>
        <translation>No se pudo guardar la imagen en </translation>
    </message>
    <message>
        <source>Wind/Pressure</source>
        <translation>Viento/presión</translation>
    </message>
    <message>
        <source>No forecast frames for Day / Night</source>
        <translation>No hay fotogramas de previsión para Día / noche</translation>
    </message>
    <message>
        <source>No forecast frames for this map</source>
        <translation>No hay fotogramas de previsión para este mapa</translation>
    </message>
</context>
<context>
    <name>TSettingsForm</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>Mostrar:</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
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
        <translation>Velocidad del viento</translation>
    </message>
    <message>
        <source>Knots</source>
        <translation>Nudos</translation>
    </message>
    <message>
        <source>Miles Per Hour</source>
        <translation>Millas por hora</translation>
    </message>
    <message>
        <source>Rain/Snow</source>
        <translation>Lluvia/nieve</translation>
    </message>
    <message>
        <source>Milimeters Per Hour</source>
        <translation>Milímetros por hora</translation>
    </message>
    <message>
        <source>Inches Per Hour</source>
        <translation>Pulgadas por hora</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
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
        <translation>Fotograma anterior</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>Fotograma siguiente</translation>
    </message>
    <message>
        <source>Now</source>
        <extracomment>The time bar&apos;s button back to the present map; short, the bar is narrow.</extracomment>
        <translation>Ahora</translation>
    </message>
    <message>
        <source>loading…</source>
        <translation>cargando…</translation>
    </message>
    <message>
        <source>Loading frames</source>
        <translation>Cargando fotogramas</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
</context>
<context>
    <name>TimeSlider</name>
    <message>
        <source>Forecast time</source>
        <translation>Hora de previsión</translation>
    </message>
    <message>
        <source> (Now)</source>
        <extracomment>After the time of the forecast frame that is the present map.</extracomment>
        <translation> (ahora)</translation>
    </message>
    <message>
        <source>Not loaded: </source>
        <translation>No cargado: </translation>
    </message>
</context>
</TS>
