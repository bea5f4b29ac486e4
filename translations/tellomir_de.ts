<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ApplicationStart</name>
    <message>
        <source>%1 is not set</source>
        <translation>%1 ist nicht gesetzt</translation>
    </message>
    <message>
        <source>%1 is "%2"</source>
        <translation>%1 ist „%2“</translation>
    </message>
    <message>
        <source>No display could be opened for the window (%1, %2); without one, use "tellomir --print", "tellomir --signature" or "tellomir --sign"</source>
        <translation>Für das Fenster ließ sich keine Anzeige öffnen (%1, %2); ohne eine nehmen Sie „tellomir --print“, „tellomir --signature“ oder „tellomir --sign“</translation>
    </message>
</context>
<context>
    <name>ByteFile</name>
    <message>
        <source>Cannot open file %1 for reading</source>
        <translation>Datei %1 lässt sich nicht zum Lesen öffnen</translation>
    </message>
    <message>
        <source>: it is not a regular file</source>
        <translation>: sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Cannot seek in file %1</source>
        <translation>In Datei %1 lässt sich nicht springen</translation>
    </message>
    <message>
        <source>Cannot read file %1</source>
        <translation>Datei %1 lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>Cannot read file %1: it ended early</source>
        <translation>Datei %1 lässt sich nicht lesen: sie endete vorzeitig</translation>
    </message>
</context>
<context>
    <name>ColourSwatch</name>
    <message>
        <source>red %1, green %2, blue %3</source>
        <translation>Rot %1, Grün %2, Blau %3</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Shows one quotation, picked as --print picks it, as a desktop notification. For the autostart entry at login.</source>
        <translation>Zeigt ein Zitat, so ausgewählt wie bei --print, als Desktop-Benachrichtigung. Für den Autostart-Eintrag bei der Anmeldung.</translation>
    </message>
    <message>
        <source>With --sign: also shows what went wrong as a desktop notification. For the timer, which no terminal shows.</source>
        <translation>Mit --sign: zeigt auch als Desktop-Benachrichtigung, was fehlgeschlagen ist. Für den Zeitgeber, den kein Terminal zeigt.</translation>
    </message>
    <message>
        <source>--notify goes alone, without another mode</source>
        <translation>--notify geht nur allein, ohne einen anderen Modus</translation>
    </message>
    <message>
        <source>--notify-failure goes with --sign only</source>
        <translation>--notify-failure geht nur mit --sign</translation>
    </message>
    <message>
        <source>Tellomir could not update your e-mail signature</source>
        <translation>Tellomir konnte Ihre E-Mail-Signatur nicht aktualisieren</translation>
    </message>
    <message>
        <source>Shows these options and ends.</source>
        <translation>Zeigt diese Optionen und endet.</translation>
    </message>
    <message>
        <source>Shows the program's version and ends.</source>
        <translation>Zeigt die Version des Programms und endet.</translation>
    </message>
    <message>
        <source>Prints one quotation, picked as the window picks it, as UTF-8 text.</source>
        <translation>Gibt ein Zitat aus, gewählt wie im Fenster, als UTF-8-Text.</translation>
    </message>
    <message>
        <source>Prints the whole signature: the base file, then one quotation. For mail programs that run a command for their signature.</source>
        <translation>Gibt die ganze Signatur aus: die Basisdatei, dann ein Zitat. Für Mailprogramme, die für ihre Signatur einen Befehl ausführen.</translation>
    </message>
    <message>
        <source>Signs the live signature file as the window's OK does, when the stored settings enable it; changes nothing when they do not. For timers.</source>
        <translation>Schreibt die Signaturdatei wie OK im Fenster, wenn die gespeicherten Einstellungen es einschalten; ändert sonst nichts. Für Zeitgeber.</translation>
    </message>
    <message>
        <source>Picks from &lt;file&gt; instead of the usual quote file. &lt;file&gt; may be a folder of quote files; give the option again to pick from several.</source>
        <translation>Wählt aus &lt;file&gt; statt aus der üblichen Zitatdatei. &lt;file&gt; darf ein Ordner mit Zitatdateien sein; die Option mehrmals angegeben wählt aus mehreren.</translation>
    </message>
    <message>
        <source>With --signature: takes &lt;file&gt; as the base file instead of the stored "Base File" (or ~/.signature while no Base File is set).</source>
        <translation>Mit --signature: nimmt &lt;file&gt; als Basisdatei statt der gespeicherten „Basisdatei“ (oder ~/.signature, solange keine Basisdatei eingestellt ist).</translation>
    </message>
    <message>
        <source>With --signature: begins the signature with exactly one "-- " line, the base file's own or one added. For mail programs that add none.</source>
        <translation>Mit --signature: beginnt die Signatur mit genau einer Zeile „-- “, der eigenen der Basisdatei oder einer hinzugefügten. Für Mailprogramme, die keine hinzufügen.</translation>
    </message>
    <message>
        <source>With --signature: leaves out a "-- " line that begins the base file. For mail programs that add their own.</source>
        <translation>Mit --signature: lässt eine Zeile „-- “ am Anfang der Basisdatei weg. Für Mailprogramme, die selbst eine hinzufügen.</translation>
    </message>
    <message>
        <source>Shows a random quotation and signs your e-mail with it. Without options, opens the window; the options below need no display.</source>
        <translation>Zeigt ein zufälliges Zitat und unterschreibt Ihre E-Mail damit. Ohne Optionen öffnet es das Fenster; die Optionen unten brauchen keine Anzeige.</translation>
    </message>
    <message>
        <source>Try "tellomir --help" for the options.</source>
        <translation>„tellomir --help“ zeigt die Optionen.</translation>
    </message>
    <message>
        <source>Did you mean --%1?</source>
        <translation>Meinten Sie --%1?</translation>
    </message>
    <message>
        <source>Cannot read settings file %1: %2</source>
        <translation>Einstellungsdatei %1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>Cannot use settings file %1: it holds lines that are no settings; correct them, or remove the file to start from the defaults</source>
        <translation>Einstellungsdatei %1 lässt sich nicht verwenden: sie enthält Zeilen, die keine Einstellungen sind; berichtigen Sie sie, oder entfernen Sie die Datei, um mit den Standardwerten zu beginnen</translation>
    </message>
    <message>
        <source>Auto Signature quotes is off in %1; nothing signed. Enable it in the window's Setup.</source>
        <translation>Automatische Signaturzitate sind in %1 ausgeschaltet; nichts signiert. Schalten Sie sie im Fenster unter „Einrichten...“ ein.</translation>
    </message>
    <message>
        <source>Auto Signature quotes is off: no settings file %1 yet; nothing signed. Enable it in the window's Setup.</source>
        <translation>Automatische Signaturzitate sind ausgeschaltet: noch keine Einstellungsdatei %1; nichts signiert. Schalten Sie sie im Fenster unter „Einrichten...“ ein.</translation>
    </message>
    <message>
        <source>--print, --signature and --sign go one at a time</source>
        <translation>--print, --signature und --sign gehen nur einzeln</translation>
    </message>
    <message>
        <source>--%1 goes with --signature only</source>
        <translation>--%1 geht nur mit --signature</translation>
    </message>
    <message>
        <source>--dashes and --no-dashes go one at a time</source>
        <translation>--dashes und --no-dashes gehen nur einzeln</translation>
    </message>
    <message>
        <source>--%1 needs a file name</source>
        <translation>--%1 braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--max-lines needs a whole number of lines, 1 or more</source>
        <translation>--max-lines braucht eine ganze Zahl von Zeilen, 1 oder mehr</translation>
    </message>
    <message>
        <source>Picks only among the quotations of at most &lt;n&gt; lines.</source>
        <translation>Wählt nur unter den Zitaten mit höchstens &lt;n&gt; Zeilen.</translation>
    </message>
    <message>
        <source>Picks only among the quotations of at most &lt;n&gt; characters.</source>
        <translation>Wählt nur unter den Zitaten mit höchstens &lt;n&gt; Zeichen.</translation>
    </message>
    <message>
        <source>even: every quotation the same chance; bytes: a random byte, and the quotation after it. Without it, even for collections, paragraphs and LF quote files, bytes for the quote format.</source>
        <translation>even: jedes Zitat mit derselben Chance; bytes: ein zufälliges Byte und das Zitat danach. Ohne die Option even für Sammlungen, Absätze und LF-Zitatdateien, bytes für das Zitatformat.</translation>
    </message>
    <message>
        <source>--max-chars needs a whole number of characters, 1 or more</source>
        <translation>--max-chars braucht eine ganze Zahl von Zeichen, 1 oder mehr</translation>
    </message>
    <message>
        <source>--pick takes even or bytes</source>
        <translation>--pick nimmt even oder bytes</translation>
    </message>
    <message>
        <source>Lists the sources and the share of the picks each gets, one a line: the percentage, then the path, and a folder's files indented below it. Picks nothing.</source>
        <translation>Listet die Quellen und den Anteil der Wahlen, den jede erhält, eine je Zeile: den Prozentsatz, dann den Pfad, und die Dateien eines Ordners eingerückt darunter. Wählt nichts.</translation>
    </message>
    <message>
        <source>Prints every quotation of the sources that the regular expression &lt;pattern&gt; matches, each followed by a line "%", with a line "(PATH)" and a line "%" for each file on stderr. Ends with 0 when one matched, 1 when none did.</source>
        <translation>Gibt jedes Zitat der Quellen aus, auf das der reguläre Ausdruck &lt;pattern&gt; passt, jedes gefolgt von einer Zeile „%“, mit einer Zeile „(PFAD)“ und einer Zeile „%“ für jede Datei auf stderr. Endet mit 0, wenn eines passte, mit 1, wenn keines passte.</translation>
    </message>
    <message>
        <source>With --find: matches capital and small letters alike.</source>
        <translation>Mit --find: behandelt Groß- und Kleinbuchstaben gleich.</translation>
    </message>
    <message>
        <source>With --print: prints a line "(PATH)", the file the quotation came from, and a line "%" before it.</source>
        <translation>Mit --print: gibt davor eine Zeile „(PFAD)“ aus, die Datei, aus der das Zitat stammt, und eine Zeile „%“.</translation>
    </message>
    <message>
        <source>Gives every source the same share of the picks, whatever its size; a percentage given still counts.</source>
        <translation>Gibt jeder Quelle denselben Anteil der Wahlen, wie groß sie auch ist; ein angegebener Prozentsatz gilt weiterhin.</translation>
    </message>
    <message>
        <source>Quote files and folders to pick from, as fortune takes them, after those of --quotes: a name that is no file here is looked up in %1, then in its off/ folder, de/zitate as riddles; the word all is the whole folder. Each may have its share of the picks before it: 30% riddles 70% literature, or 30%riddles. The rest of 100% goes to the sources without one, by their numbers of quotations.</source>
        <translation>Zitatdateien und Ordner, aus denen gewählt wird, wie fortune sie nimmt, nach denen von --quotes: ein Name, der hier keine Datei ist, wird in %1 gesucht, dann in dessen Ordner off/, de/zitate wie riddles; das Wort all ist der ganze Ordner. Vor jeder darf ihr Anteil der Wahlen stehen: 30% riddles 70% literature, oder 30%riddles. Der Rest von 100% geht an die Quellen ohne Anteil, nach der Zahl ihrer Zitate.</translation>
    </message>
    <message>
        <source>[[N%] source...]</source>
        <translation>[[N%] Quelle...]</translation>
    </message>
    <message>
        <source>--list and --find go alone, without another mode</source>
        <translation>--list und --find gehen nur allein, ohne eine andere Betriebsart</translation>
    </message>
    <message>
        <source>--show-file goes with --print only</source>
        <translation>--show-file geht nur mit --print</translation>
    </message>
    <message>
        <source>--ignore-case goes with --find only</source>
        <translation>--ignore-case geht nur mit --find</translation>
    </message>
    <message>
        <source>--find: "%1" is no regular expression: %2</source>
        <translation>--find: „%1“ ist kein regulärer Ausdruck: %2</translation>
    </message>
    <message>
        <source>The share %1 has no source after it</source>
        <translation>Nach dem Anteil %1 folgt keine Quelle</translation>
    </message>
    <message>
        <source>No base signature file: %1 does not exist and no Base File is set; the signature is the quotation alone. Write your signature to %1, or name a base file in the window's Setup or with --base FILE.</source>
        <translation>Keine Basis-Signaturdatei: %1 gibt es nicht, und keine Basisdatei ist eingestellt; die Signatur ist das Zitat allein. Schreiben Sie Ihre Signatur nach %1, oder nennen Sie eine Basisdatei im Fenster unter „Einrichten...“ oder mit --base DATEI.</translation>
    </message>
    <message>
        <source>Lets this run pick a quotation again that one of the last ten picks showed.</source>
        <translation>Lässt diesen Lauf ein Zitat wieder wählen, das eine der letzten zehn Wahlen gezeigt hat.</translation>
    </message>
    <message>
        <source>Picks only among the short quotations, as fortune's -s: those of at most &lt;n&gt; bytes (-n, 160 without it), counted as fortune counts them, in the file and with the line break that ends the last line.</source>
        <translation>Wählt nur unter den kurzen Zitaten, wie -s bei fortune: denen mit höchstens &lt;n&gt; Bytes (-n, ohne die Option 160), gezählt wie fortune sie zählt, in der Datei und mit dem Zeilenumbruch am Ende der letzten Zeile.</translation>
    </message>
    <message>
        <source>Picks only among the long quotations, as fortune's -l: those of more than &lt;n&gt; bytes (-n, 160 without it).</source>
        <translation>Wählt nur unter den langen Zitaten, wie -l bei fortune: denen mit mehr als &lt;n&gt; Bytes (-n, ohne die Option 160).</translation>
    </message>
    <message>
        <source>With --short or --long: the most bytes of a short quotation, 160 without it.</source>
        <translation>Mit --short oder --long: die meisten Bytes eines kurzen Zitats, ohne die Option 160.</translation>
    </message>
    <message>
        <source>Takes fortune's offensive collections, as fortune's -o: without sources, its folder off/; for each source named, the one of that name in off/.</source>
        <translation>Nimmt die anstößigen Sammlungen von fortune, wie -o bei fortune: ohne Quellen dessen Ordner off/; für jede genannte Quelle die gleichnamige in off/.</translation>
    </message>
    <message>
        <source>Takes fortune's collections and its offensive ones, as fortune's -a: without sources, its folder and its folder off/; for each source named, the one of that name and the one in off/.</source>
        <translation>Nimmt die Sammlungen von fortune und seine anstößigen, wie -a bei fortune: ohne Quellen dessen Ordner und dessen Ordner off/; für jede genannte Quelle die gleichnamige und die in off/.</translation>
    </message>
    <message>
        <source>With --print: waits after the quotation, as fortune's -w, a second for every 20 bytes of it and 6 seconds at least, so that it can be read before the screen clears.</source>
        <translation>Mit --print: wartet nach dem Zitat, wie -w bei fortune, eine Sekunde je 20 Bytes davon und mindestens 6 Sekunden, damit es sich lesen lässt, bevor der Bildschirm gelöscht wird.</translation>
    </message>
    <message>
        <source>With --print or --find: taken as fortune's -u; the text is UTF-8 whatever the language setting.</source>
        <translation>Mit --print oder --find: angenommen wie -u bei fortune; der Text ist UTF-8, welche Sprache auch eingestellt ist.</translation>
    </message>
    <message>
        <source>--wait goes with --print only</source>
        <translation>--wait geht nur mit --print</translation>
    </message>
    <message>
        <source>-u goes with --print or --find only</source>
        <translation>-u geht nur mit --print oder --find</translation>
    </message>
    <message>
        <source>--short and --long go one at a time</source>
        <translation>--short und --long gehen nur einzeln</translation>
    </message>
    <message>
        <source>--offensive and --all go one at a time</source>
        <translation>--offensive und --all gehen nur einzeln</translation>
    </message>
    <message>
        <source>-n goes with --short or --long only</source>
        <translation>-n geht nur mit --short oder --long</translation>
    </message>
    <message>
        <source>-n needs a whole number of bytes, 0 or more</source>
        <translation>-n braucht eine ganze Zahl von Bytes, 0 oder mehr</translation>
    </message>
    <message>
        <source>The share %1 is too large to be a number; a share is from 0% to 100%</source>
        <translation>Der Anteil %1 ist zu groß für eine Zahl; ein Anteil reicht von 0% bis 100%</translation>
    </message>
    <message>
        <source>No quote file or folder named %1: looked for %2</source>
        <translation>Keine Zitatdatei und kein Ordner namens %1: gesucht als %2</translation>
    </message>
    <message>
        <source>--all makes %1 two collections, %2 and %3: give each its own share</source>
        <translation>--all macht aus %1 zwei Sammlungen, %2 und %3: geben Sie jeder ihren eigenen Anteil</translation>
    </message>
    <message>
        <source>Cannot tell whether the regular expression "%1" matches the quotation at byte %2 of %3: the expression engine gave up on it, as it takes more backtracking than the engine allows; a simpler expression can tell</source>
        <translation>Ob der reguläre Ausdruck „%1“ auf das Zitat bei Byte %2 von %3 passt, lässt sich nicht sagen: die Auswertung regulärer Ausdrücke gab dabei auf, da der Ausdruck mehr Rücksprünge verlangt, als sie erlaubt; ein einfacherer Ausdruck kann es entscheiden</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Out of memory</source>
        <translation>Kein Speicher mehr frei</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Datei %1 lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>Folders</name>
    <message>
        <source>Cannot read folder %1: %2</source>
        <translation>Ordner %1 lässt sich nicht lesen: %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Setup...</source>
        <translation>Einrichten...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>New Quote</source>
        <translation>Neues Zitat</translation>
    </message>
    <message>
        <source>Quote frame</source>
        <translation>Zitatrahmen</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>Zitat</translation>
    </message>
</context>
<context>
    <name>AboutBox</name>
    <message>
        <source>32-bit v1.51</source>
        <translation>32-Bit v1.51</translation>
    </message>
    <message>
        <source>See the Readme file for info on editing the quotes list.</source>
        <translation>Wie die Zitatliste bearbeitet wird, steht in der Readme-Datei.</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Cool</translation>
    </message>
    <message>
        <source>Copyright (c) 2026 Tellomir developers</source>
        <translation>Copyright (c) 2026 die Tellomir-Entwickler</translation>
    </message>
    <message>
        <source>E-mail: tellomir@example.org</source>
        <translation>E-Mail: tellomir@example.org</translation>
    </message>
    <message>
        <source>Web: https://example.org/tellomir</source>
        <translation>Web: https://example.org/tellomir</translation>
    </message>
    <message>
        <source>About Tellomir</source>
        <translation>Über Tellomir</translation>
    </message>
</context>
<context>
    <name>ProgramFiles</name>
    <message>
        <source>the quote file</source>
        <translation>die Zitatdatei</translation>
    </message>
    <message>
        <source>the quote source</source>
        <translation>die Zitatquelle</translation>
    </message>
    <message>
        <source>the quote folder</source>
        <translation>der Zitatordner</translation>
    </message>
    <message>
        <source>the program's own file</source>
        <translation>die Datei des Programms selbst</translation>
    </message>
    <message>
        <source>the program's own folder</source>
        <translation>der Ordner des Programms selbst</translation>
    </message>
    <message>
        <source>the settings file</source>
        <translation>die Einstellungsdatei</translation>
    </message>
    <message>
        <source>the lock file</source>
        <translation>die Sperrdatei</translation>
    </message>
</context>
<context>
    <name>Paths</name>
    <message>
        <source>its name holds a NUL character</source>
        <translation>ihr Name enthält ein NUL-Zeichen</translation>
    </message>
</context>
<context>
    <name>ProgramFolder</name>
    <message>
        <source>Cannot find the program's own folder</source>
        <translation>Der Ordner des Programms selbst lässt sich nicht finden</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[Optionen]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Argumente:</translation>
    </message>
    <message>
        <source>Unknown option '%1'.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unbekannte Optionen: %1.</translation>
    </message>
    <message>
        <source>Missing value after '%1'.</source>
        <translation>Fehlender Wert nach „%1“.</translation>
    </message>
    <message>
        <source>Unexpected value after '%1'.</source>
        <translation>Unerwarteter Wert nach „%1“.</translation>
    </message>
</context>
<context>
    <name>Quote</name>
    <message>
        <source>The quote file %1 holds no separator, so its %2 lines are one quotation: quotations are separated by a line that holds exactly one space, by a line that is exactly "%", or by an empty line</source>
        <translation>Die Zitatdatei %1 enthält kein Trennzeichen, ihre %2 Zeilen sind also ein einziges Zitat: Zitate werden durch eine Zeile aus genau einem Leerzeichen getrennt, durch eine Zeile, die genau „%“ ist, oder durch eine leere Zeile</translation>
    </message>
</context>
<context>
    <name>UsualQuoteFile</name>
    <message>
        <source>; you have no quote file of your own, %1 or a folder %2: make one, or name a quote file with --quotes FILE</source>
        <translation>; Sie haben keine eigene Zitatdatei, %1 oder einen Ordner %2: legen Sie eine an, oder nennen Sie eine Zitatdatei mit --quotes DATEI</translation>
    </message>
    <message>
        <source>; your own quote file must be a file, and a folder of quote files is %1: move the folder there, or name a quote file with --quotes FILE</source>
        <translation>; Ihre eigene Zitatdatei muss eine Datei sein, und ein Ordner mit Zitatdateien ist %1: verschieben Sie den Ordner dorthin, oder nennen Sie eine Zitatdatei mit --quotes DATEI</translation>
    </message>
    <message>
        <source>; it is your own quote file: mend it, or remove it to pick from the sample, or name another quote file with --quotes FILE</source>
        <translation>; sie ist Ihre eigene Zitatdatei: berichtigen Sie sie, entfernen Sie sie, um aus dem Beispiel zu wählen, oder nennen Sie eine andere Zitatdatei mit --quotes DATEI</translation>
    </message>
    <message>
        <source>; it is your own folder of quote files: put quote files or links to them in it, or remove it to pick from the sample, or name a quote file with --quotes FILE</source>
        <translation>; er ist Ihr eigener Ordner mit Zitatdateien: legen Sie Zitatdateien oder Verweise darauf hinein, entfernen Sie ihn, um aus dem Beispiel zu wählen, oder nennen Sie eine Zitatdatei mit --quotes DATEI</translation>
    </message>
    <message>
        <source>; it is in your own folder of quote files %1: mend it or take it out, or name a quote file with --quotes FILE</source>
        <translation>; sie liegt in Ihrem eigenen Ordner mit Zitatdateien %1: berichtigen Sie sie oder nehmen Sie sie heraus, oder nennen Sie eine Zitatdatei mit --quotes DATEI</translation>
    </message>
    <message>
        <source>; you have no quote file of your own: with a text editor make one at %1, or in the file manager make a folder %2 and put quote files in it</source>
        <translation>; Sie haben keine eigene Zitatdatei: legen Sie mit einem Texteditor eine unter %1 an, oder legen Sie im Dateimanager einen Ordner %2 an und Zitatdateien hinein</translation>
    </message>
    <message>
        <source>; your own quote file must be a file, and a folder of quote files is %1: move the folder there in the file manager</source>
        <translation>; Ihre eigene Zitatdatei muss eine Datei sein, und ein Ordner mit Zitatdateien ist %1: verschieben Sie den Ordner im Dateimanager dorthin</translation>
    </message>
    <message>
        <source>; it is your own quote file: mend it in a text editor, or remove it in the file manager to pick from the sample, or copy the sample %1 in its place</source>
        <translation>; sie ist Ihre eigene Zitatdatei: berichtigen Sie sie in einem Texteditor, entfernen Sie sie im Dateimanager, um aus dem Beispiel zu wählen, oder kopieren Sie das Beispiel %1 an ihre Stelle</translation>
    </message>
    <message>
        <source>; it is your own folder of quote files: in the file manager put quote files or links to them in it (the sample %1 to begin with), or remove it to pick from the sample</source>
        <translation>; er ist Ihr eigener Ordner mit Zitatdateien: legen Sie im Dateimanager Zitatdateien oder Verweise darauf hinein (für den Anfang das Beispiel %1), oder entfernen Sie ihn, um aus dem Beispiel zu wählen</translation>
    </message>
    <message>
        <source>; it is in your own folder of quote files %1: mend it in a text editor, or take it out in the file manager</source>
        <translation>; sie liegt in Ihrem eigenen Ordner mit Zitatdateien %1: berichtigen Sie sie in einem Texteditor, oder nehmen Sie sie im Dateimanager heraus</translation>
    </message>
</context>
<context>
    <name>QuotePicker</name>
    <message>
        <source>Cannot pick from %1: it is not a text file</source>
        <translation>Aus %1 lässt sich nicht wählen: es ist keine Textdatei</translation>
    </message>
    <message>
        <source>The quote files %1 hold no quotations</source>
        <translation>Die Zitatdateien %1 enthalten keine Zitate</translation>
    </message>
    <message>
        <source>The quote file %1 holds no quotations</source>
        <translation>Die Zitatdatei %1 enthält keine Zitate</translation>
    </message>
    <message>
        <source>The quotation at byte %1 of the quote file %2 is longer than %3 bytes</source>
        <translation>Das Zitat bei Byte %1 der Zitatdatei %2 ist länger als %3 Bytes</translation>
    </message>
    <message>
        <source>The quote file %1 holds no quotation in the %2 bytes from byte %3</source>
        <translation>Die Zitatdatei %1 enthält in den %2 Bytes ab Byte %3 kein Zitat</translation>
    </message>
    <message>
        <source>one line</source>
        <translation>einer Zeile</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <source>one character</source>
        <translation>einem Zeichen</translation>
    </message>
    <message>
        <source>%1 characters</source>
        <translation>%1 Zeichen</translation>
    </message>
    <message>
        <source>at most %1 and %2 (--max-lines, --max-chars)</source>
        <translation>höchstens %1 und %2 (--max-lines, --max-chars)</translation>
    </message>
    <message>
        <source>at most %1 (--max-lines)</source>
        <translation>höchstens %1 (--max-lines)</translation>
    </message>
    <message>
        <source>at most %1 (--max-chars)</source>
        <translation>höchstens %1 (--max-chars)</translation>
    </message>
    <message>
        <source>No quotation of %1 in %2</source>
        <translation>Kein Zitat mit %1 in %2</translation>
    </message>
    <message>
        <source>short quotation (at most %1 bytes, --short)</source>
        <translation>kurzes Zitat (höchstens %1 Bytes, --short)</translation>
    </message>
    <message>
        <source>long quotation (more than %1 bytes, --long)</source>
        <translation>langes Zitat (mehr als %1 Bytes, --long)</translation>
    </message>
    <message>
        <source>No %1 in %2</source>
        <translation>Kein %1 in %2</translation>
    </message>
    <message>
        <source>No %1 of %2 in %3</source>
        <translation>Kein %1 mit %2 in %3</translation>
    </message>
</context>
<context>
    <name>QuoteSources</name>
    <message>
        <source>Cannot pick from %1: it is an index file of fortune's, not a quote file; name the collection beside it</source>
        <translation>Aus %1 lässt sich nicht wählen: es ist eine Indexdatei von fortune, keine Zitatdatei; nennen Sie die Sammlung daneben</translation>
    </message>
    <message>
        <source>The folder %1 holds no quote file</source>
        <translation>Der Ordner %1 enthält keine Zitatdatei</translation>
    </message>
    <message>
        <source>The share %1% of %2 is not from 0% to 100%</source>
        <translation>Der Anteil %1% von %2 liegt nicht zwischen 0% und 100%</translation>
    </message>
    <message>
        <source>The shares add up to %1%, more than 100%</source>
        <translation>Die Anteile ergeben zusammen %1%, mehr als 100%</translation>
    </message>
    <message>
        <source>The shares add up to %1%, not 100%, and no source is left to take the rest</source>
        <translation>Die Anteile ergeben zusammen %1%, nicht 100%, und keine Quelle bleibt für den Rest</translation>
    </message>
    <message>
        <source>The shares add up to 100%, leaving nothing for %1</source>
        <translation>Die Anteile ergeben zusammen 100% und lassen nichts für %1</translation>
    </message>
</context>
<context>
    <name>RecentPicks</name>
    <message>
        <source>The memory of recent picks %1 %2; picking as if there were none</source>
        <translation>Das Gedächtnis der letzten Wahlen %1 %2; es wird gewählt, als gäbe es keines</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>is not one</source>
        <translation>ist keines</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>it holds NUL bytes, which no text file holds</source>
        <translation>sie enthält NUL-Bytes, die keine Textdatei enthält</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>folder %1: %2</source>
        <translation>Ordner %1: %2</translation>
    </message>
    <message>
        <source>Cannot write settings file %1</source>
        <translation>Einstellungsdatei %1 lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>it is a symbolic link to %1, which does not exist</source>
        <translation>sie ist ein symbolischer Verweis auf %1, das es nicht gibt</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>SignatureFiles</name>
    <message>
        <source>Cannot use %1 as the base signature file: it is %2 %3</source>
        <translation>%1 lässt sich nicht als Basis-Signaturdatei verwenden: es ist %2 %3</translation>
    </message>
    <message>
        <source>Base sig file does not exist. Auto Signature Quotes will be disabled until you create this file and re-enable it.</source>
        <translation>Die Basis-Signaturdatei gibt es nicht. Automatische Signaturzitate bleiben ausgeschaltet, bis Sie diese Datei anlegen und sie wieder einschalten.</translation>
    </message>
    <message>
        <source>Signature file does not exist. Auto Signature Quotes will be disabled until you correctly re-enter the file name or create this file and re-enable it.</source>
        <translation>Die Signaturdatei gibt es nicht. Automatische Signaturzitate bleiben ausgeschaltet, bis Sie den Dateinamen richtig eingeben oder diese Datei anlegen und sie wieder einschalten.</translation>
    </message>
    <message>
        <source>Cannot sign file %1: it is the same file as the base signature file %2; make the live file a copy of the base file under a name of its own, and name it in Setup as the signature file</source>
        <translation>Datei %1 lässt sich nicht signieren: sie ist dieselbe Datei wie die Basis-Signaturdatei %2; machen Sie die Signaturdatei zu einer Kopie der Basisdatei unter eigenem Namen, und nennen Sie sie unter „Einrichten...“ als Signaturdatei</translation>
    </message>
    <message>
        <source>Cannot sign</source>
        <translation>Nicht zu signieren:</translation>
    </message>
    <message>
        <source>%1 file %2: it is %3 %4</source>
        <translation>%1 Datei %2: sie ist %3 %4</translation>
    </message>
    <message>
        <source>Cannot restore</source>
        <translation>Nicht wiederherzustellen:</translation>
    </message>
</context>
<context>
    <name>SignaturePaths</name>
    <message>
        <source>Base signature file %1 does not exist; create it, or name another base file in the window's Setup or with --base FILE</source>
        <translation>Die Basis-Signaturdatei %1 gibt es nicht; legen Sie sie an, oder nennen Sie eine andere Basisdatei im Fenster unter „Einrichten...“ oder mit --base DATEI</translation>
    </message>
    <message>
        <source>No live signature file: the Sig File is still the first run's %1, which names no file; name your e-mail program's signature file in the window's Setup</source>
        <translation>Keine Signaturdatei: die Signaturdatei ist noch die Voreinstellung %1 des ersten Starts, die keine Datei nennt; nennen Sie die Signaturdatei Ihres E-Mail-Programms im Fenster unter „Einrichten...“</translation>
    </message>
</context>
<context>
    <name>StandardOutput</name>
    <message>
        <source>Cannot write to standard output: %1</source>
        <translation>In die Standardausgabe lässt sich nicht schreiben: %1</translation>
    </message>
</context>
<context>
    <name>StoredSettings</name>
    <message>
        <source>Setting "%1" in %2 holds "%3", which cannot be used; using %4 for this run</source>
        <translation>Die Einstellung „%1“ in %2 enthält „%3“, was sich nicht verwenden lässt; für diesen Lauf gilt %4</translation>
    </message>
    <message>
        <source>Cannot read settings file %1: %2; using the defaults for this run</source>
        <translation>Einstellungsdatei %1 lässt sich nicht lesen: %2; für diesen Lauf gelten die Standardwerte</translation>
    </message>
    <message>
        <source>Settings file %1 holds lines that are no settings; the settings it does not give take their defaults for this run</source>
        <translation>Die Einstellungsdatei %1 enthält Zeilen, die keine Einstellungen sind; die Einstellungen, die sie nicht angibt, nehmen für diesen Lauf ihre Standardwerte</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>No desktop notification service answers on the session bus: %1</source>
        <translation>Auf dem Sitzungsbus antwortet kein Dienst für Desktop-Benachrichtigungen: %1</translation>
    </message>
</context>
<context>
    <name>NotifyLibrary</name>
    <message>
        <source>Cannot load the notification library %1: %2</source>
        <translation>Die Benachrichtigungsbibliothek %1 lässt sich nicht laden: %2</translation>
    </message>
</context>
<context>
    <name>TextCodec</name>
    <message>
        <source>Cannot load %1, which tells the encoding of a text that is not UTF-8 (%2); such texts are read as Windows-1252</source>
        <translation>%1, das die Kodierung eines Textes erkennt, der kein UTF-8 ist, lässt sich nicht laden (%2); solche Texte werden als Windows-1252 gelesen</translation>
    </message>
</context>
<context>
    <name>WindowLibrary</name>
    <message>
        <source>Cannot load the window library %1: %2</source>
        <translation>Die Fensterbibliothek %1 lässt sich nicht laden: %2</translation>
    </message>
</context>
<context>
    <name>WriteLock</name>
    <message>
        <source>cannot lock the lock file %1: %2</source>
        <translation>die Sperrdatei %1 lässt sich nicht sperren: %2</translation>
    </message>
    <message>
        <source>another run of Tellomir has held the lock file %1 for %2 seconds; try again once it has finished</source>
        <translation>ein anderer Lauf von Tellomir hält die Sperrdatei %1 seit %2 Sekunden; versuchen Sie es erneut, wenn er fertig ist</translation>
    </message>
    <message>
        <source>cannot make the folder %1 for the lock file: %2</source>
        <translation>der Ordner %1 für die Sperrdatei lässt sich nicht anlegen: %2</translation>
    </message>
    <message>
        <source>cannot make the lock file %1 in the folder %2: %3</source>
        <translation>die Sperrdatei %1 lässt sich im Ordner %2 nicht anlegen: %3</translation>
    </message>
    <message>
        <source>cannot open the lock file %1: %2</source>
        <translation>die Sperrdatei %1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>something else</source>
        <translation>etwas anderes</translation>
    </message>
    <message>
        <source>the lock file %1 is %2, not a regular file; remove it</source>
        <translation>die Sperrdatei %1 ist %2, keine reguläre Datei; entfernen Sie sie</translation>
    </message>
</context>
<context>
    <name>SetupDialog</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Enable Auto Signature quotes</source>
        <translation>Automatische Signaturzitate einschalten</translation>
    </message>
    <message>
        <source>Base file:</source>
        <translation>Basis:</translation>
    </message>
    <message>
        <source>Sig file:</source>
        <translation>Signatur:</translation>
    </message>
    <message>
        <source>Background Colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Default:</source>
        <translation>Standard:</translation>
    </message>
    <message>
        <source>Custom:</source>
        <translation>Eigene:</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Quotes Setup</source>
        <translation>Zitate einrichten</translation>
    </message>
    <message>
        <source>Base file</source>
        <translation>Basisdatei</translation>
    </message>
    <message>
        <source>Sig file</source>
        <translation>Signaturdatei</translation>
    </message>
    <message>
        <source>Chosen colour</source>
        <translation>Gewählte Farbe</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Tip: Make a copy of the file your e-mail program uses for your signature. Give this file a name like sigbase.txt. Enter this as the 'base file'.</source>
        <translation>Tipp: Kopieren Sie die Datei, die Ihr E-Mail-Programm für Ihre Signatur verwendet. Geben Sie der Kopie einen Namen wie sigbase.txt. Tragen Sie sie als ‚Basis‘ ein.</translation>
    </message>
    <message>
        <source>Enter the original file which your e-mail program uses as the 'Sig file'.</source>
        <translation>Tragen Sie die Originaldatei, die Ihr E-Mail-Programm verwendet, als ‚Signatur‘ ein.</translation>
    </message>
</context>
</TS>
