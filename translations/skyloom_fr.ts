<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 (or %2)</source>
        <extracomment>--help: the view names, then their short forms. The names themselves stay English.</extracomment>
        <translation>%1 (ou %2)</translation>
    </message>
    <message>
        <source>Shows the Earth as a 3D globe draped with the day&apos;s weather maps.</source>
        <translation>Affiche la Terre en globe 3D recouvert des cartes météo du jour.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Starts with the view NAME: %1.</source>
        <extracomment>--help: NAME is the value&apos;s placeholder as the line above the text shows it.</extracomment>
        <translation>Démarre avec la vue NOM : %1.</translation>
    </message>
    <message>
        <source>NAME</source>
        <extracomment>--help: the placeholder of --view&apos;s value.</extracomment>
        <translation>NOM</translation>
    </message>
    <message>
        <source>Keeps settings and maps in DIR.</source>
        <translation>Conserve les réglages et les cartes dans DOSSIER.</translation>
    </message>
    <message>
        <source>DIR</source>
        <extracomment>--help: the placeholder of --data-dir&apos;s folder.</extracomment>
        <translation>DOSSIER</translation>
    </message>
    <message>
        <source>Fetches the maps from URL (https only).</source>
        <translation>Télécharge les cartes depuis URL (https uniquement).</translation>
    </message>
    <message>
        <source>URL</source>
        <extracomment>--help: the placeholder of --map-server&apos;s address.</extracomment>
        <translation>URL</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>Utilisation : %1 [options]</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>argument inattendu « %1 ».</translation>
    </message>
    <message>
        <source>unknown view &apos;%1&apos;: choose one of %2.</source>
        <translation>vue inconnue « %1 » : choisissez parmi %2.</translation>
    </message>
    <message>
        <source>--data-dir needs a folder.</source>
        <translation>--data-dir attend un dossier.</translation>
    </message>
    <message>
        <source>--map-server needs an https:// URL with a host name, not &apos;%1&apos;.</source>
        <translation>--map-server attend une URL https:// avec un nom d’hôte, pas « %1 ».</translation>
    </message>
    <message>
        <source>Draws the globe with NAME: cpu (no OpenGL) or gl. Without it, OpenGL draws where the display has a graphics card&apos;s, the CPU otherwise.</source>
        <translation>Dessine le globe avec NAME : cpu (sans OpenGL) ou gl. Sans cette option, OpenGL dessine là où l’écran a une carte graphique, le processeur sinon.</translation>
    </message>
    <message>
        <source>unknown renderer &apos;%1&apos;: choose cpu or gl.</source>
        <translation>moteur de rendu « %1 » inconnu : choisissez cpu ou gl.</translation>
    </message>
</context>
<context>
    <name>GlobeActions</name>
    <message>
        <source>Turn left</source>
        <translation>Tourner à gauche</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>Tourner à droite</translation>
    </message>
    <message>
        <source>Turn up</source>
        <translation>Tourner vers le haut</translation>
    </message>
    <message>
        <source>Turn down</source>
        <translation>Tourner vers le bas</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation>Réinitialiser la vue</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Enregistrer l’image…</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Previous frame</source>
        <translation>Image précédente</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Realistic day and night</source>
        <extracomment>Menu entry: the true day and night for the date instead of the terminator now.</extracomment>
        <translation>Jour et nuit réalistes</translation>
    </message>
    <message>
        <source>%1 frames a second</source>
        <translation>%1 images par seconde</translation>
    </message>
    <message>
        <source>1 frame a second</source>
        <translation>1 image par seconde</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Vitesse de lecture</translation>
    </message>
</context>
<context>
    <name>GlobePicture</name>
    <message>
        <source>Save picture</source>
        <translation>Enregistrer l’image</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>Images PNG (*.png)</translation>
    </message>
</context>
<context>
    <name>GlobeRenderer</name>
    <message>
        <source>This display offers no OpenGL 2.1, 3.3 or ES 2.0; the globe cannot be drawn.</source>
        <translation>Cet affichage n’offre ni OpenGL 2.1, ni 3.3, ni ES 2.0 ; le globe ne peut pas être dessiné.</translation>
    </message>
    <message>
        <source>The globe cannot be drawn: %1</source>
        <translation>Le globe ne peut pas être dessiné : %1</translation>
    </message>
</context>
<context>
    <name>Legend</name>
    <message>
        <source>Rain</source>
        <extracomment>The caption over the rain half of the rain/snow legend.</extracomment>
        <translation>Pluie</translation>
    </message>
    <message>
        <source>Snow</source>
        <extracomment>The caption over the snow half of the rain/snow legend.</extracomment>
        <translation>Neige</translation>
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
        <translation>nd</translation>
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
        <translation>Carte affichée, mais elle n’a pas pu être enregistrée dans </translation>
    </message>
    <message>
        <source>Internet File Not Found</source>
        <translation>Fichier Internet introuvable</translation>
    </message>
    <message>
        <source>The answer took too long</source>
        <translation>La réponse a pris trop de temps</translation>
    </message>
    <message>
        <source>Internet File Too Large</source>
        <translation>Fichier Internet trop volumineux</translation>
    </message>
    <message>
        <source>Cannot Connect to Internet</source>
        <translation>Connexion à Internet impossible</translation>
    </message>
    <message>
        <source>Image Error</source>
        <translation>Erreur d’image</translation>
    </message>
    <message>
        <source>Cannot Open File</source>
        <translation>Impossible d’ouvrir le fichier</translation>
    </message>
    <message>
        <source>No address for this frame</source>
        <translation>Aucune adresse pour cette image</translation>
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
        <translation>environ </translation>
    </message>
    <message>
        <source> to </source>
        <extracomment>Spoken by a screen reader in place of the dash of a range, as in &quot;16–20 kt&quot;.</extracomment>
        <translation> à </translation>
    </message>
    <message>
        <source>over %1</source>
        <extracomment>The readout&apos;s heaviest class of rain, snow or wind: &quot;over 25&quot;.</extracomment>
        <translation>plus de %1</translation>
    </message>
    <message>
        <source>up to %1</source>
        <extracomment>The readout&apos;s lightest class of rain or snow in inches: &quot;up to .01&quot;.</extracomment>
        <translation>jusqu’à %1</translation>
    </message>
    <message>
        <source>≈ %1 %2</source>
        <extracomment>The readout&apos;s value of a map colour: &quot;≈ 23 °C&quot;. Keep the &quot;≈ &quot;.</extracomment>
        <translation>≈ %1 %2</translation>
    </message>
    <message>
        <source>Rain %1 or snow %2 %3</source>
        <extracomment>The readout where rain and snow share a colour: &quot;Rain over 25 or snow over 15 mm/h&quot;.</extracomment>
        <translation>Pluie %1 ou neige %2 %3</translation>
    </message>
    <message>
        <source>Rain %1 %2</source>
        <extracomment>The readout&apos;s rain class: &quot;Rain 1–2 mm/h&quot;.</extracomment>
        <translation>Pluie %1 %2</translation>
    </message>
    <message>
        <source>Snow %1 %2</source>
        <extracomment>The readout&apos;s snow class: &quot;Snow 1–2 mm/h&quot;.</extracomment>
        <translation>Neige %1 %2</translation>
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
        <translation>%1 heure solaire</translation>
    </message>
</context>
<context>
    <name>ReadoutOverlay</name>
    <message>
        <source>Under the pointer</source>
        <translation>Sous le pointeur</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to </source>
        <translation>Écriture impossible dans </translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Global Temps</source>
        <translation>Températures mondiales</translation>
    </message>
    <message>
        <source>Global Rain/Snow</source>
        <translation>Pluie/neige mondiales</translation>
    </message>
    <message>
        <source>Global Wind/Pressure</source>
        <translation>Vent/pression mondiaux</translation>
    </message>
    <message>
        <source>Climate Change</source>
        <extracomment>The status line title of the temperature anomaly view.</extracomment>
        <translation>Changement climatique</translation>
    </message>
    <message>
        <source>Global Pressure</source>
        <translation>Pression mondiale</translation>
    </message>
    <message>
        <source>Day / Night</source>
        <translation>Jour / nuit</translation>
    </message>
    <message>
        <source>Globe showing %1 at %2</source>
        <extracomment>What a screen reader says of the globe: %1 the view&apos;s button text, %2 the time now.</extracomment>
        <translation>Globe affichant %1 à %2</translation>
    </message>
    <message>
        <source>Globe showing the %1 map of %2</source>
        <extracomment>What a screen reader says of the globe: %1 the view&apos;s button text, %2 the map&apos;s date.</extracomment>
        <translation>Globe affichant la carte %1 du %2</translation>
    </message>
    <message>
        <source> (forecast, %1)</source>
        <extracomment>Added to &quot;Globe showing the %1 map of %2&quot;: how far the forecast frame is from now.</extracomment>
        <translation> (prévision, %1)</translation>
    </message>
    <message>
        <source>. The last refresh failed: </source>
        <translation>. La dernière actualisation a échoué : </translation>
    </message>
    <message>
        <source>The last refresh failed: </source>
        <translation>La dernière actualisation a échoué : </translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Version: %1 (%2) </source>
        <translation>Version : %1 (%2) </translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Views</source>
        <translation>Vues</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Rain/Snow</source>
        <translation>Pluie/neige</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Vent</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pression</translation>
    </message>
    <message>
        <source>Climate Change</source>
        <extracomment>A button of the narrow views column: about 14 characters at most</extracomment>
        <translation>Climat</translation>
    </message>
    <message>
        <source>Day/Night</source>
        <translation>Jour/nuit</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Forecast frame not loaded: </source>
        <translation>Image de prévision non chargée : </translation>
    </message>
    <message>
        <source>Unable to save the picture to </source>
        <translation>Impossible d’enregistrer l’image dans </translation>
    </message>
    <message>
        <source>Wind/Pressure</source>
        <translation>Vent/pression</translation>
    </message>
    <message>
        <source>No forecast frames for Day / Night</source>
        <translation>Pas d’images de prévision pour Jour / nuit</translation>
    </message>
    <message>
        <source>No forecast frames for this map</source>
        <translation>Pas d’images de prévision pour cette carte</translation>
    </message>
</context>
<context>
    <name>TSettingsForm</name>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>Affichage :</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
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
        <translation>Vitesse du vent</translation>
    </message>
    <message>
        <source>Knots</source>
        <translation>Nœuds</translation>
    </message>
    <message>
        <source>Miles Per Hour</source>
        <translation>Miles par heure</translation>
    </message>
    <message>
        <source>Rain/Snow</source>
        <translation>Pluie/neige</translation>
    </message>
    <message>
        <source>Milimeters Per Hour</source>
        <translation>Millimètres par heure</translation>
    </message>
    <message>
        <source>Inches Per Hour</source>
        <translation>Pouces par heure</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Locale</translation>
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
        <translation>Image précédente</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Next frame</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <source>Now</source>
        <extracomment>The time bar&apos;s button back to the present map; short, the bar is narrow.</extracomment>
        <translation>Maintenant</translation>
    </message>
    <message>
        <source>loading…</source>
        <translation>chargement…</translation>
    </message>
    <message>
        <source>Loading frames</source>
        <translation>Chargement des images</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>TimeSlider</name>
    <message>
        <source>Forecast time</source>
        <translation>Heure de prévision</translation>
    </message>
    <message>
        <source> (Now)</source>
        <extracomment>After the time of the forecast frame that is the present map.</extracomment>
        <translation> (maintenant)</translation>
    </message>
    <message>
        <source>Not loaded: </source>
        <translation>Non chargée : </translation>
    </message>
</context>
</TS>
