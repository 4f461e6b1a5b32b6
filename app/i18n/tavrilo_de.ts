<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ru_RU">
<context>
    <name>ActionBar</name>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="49"/>
        <source>Отменить изменения инструмента</source>
        <translation>Änderungen des Werkzeugs verwerfen</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="58"/>
        <source>Сбросить</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="67"/>
        <source>Сохранить как стиль</source>
        <translation>Als Stil speichern</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="76"/>
        <source>Применить</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <location filename="../gui/app_language.cpp" line="35"/>
        <source>Как в системе</source>
        <translation>Systemsprache</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <location filename="../model/network_source.cpp" line="8"/>
        <source>Сетевая камера пока недоступна.</source>
        <translation>Die Netzwerkkamera ist noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>CameraFormatRow</name>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="18"/>
        <location filename="../gui/qml/CameraFormatRow.qml" line="25"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="28"/>
        <source>%1 к/с</source>
        <translation>%1 fps</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="44"/>
        <source>Разрешение</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="67"/>
        <source>Частота</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="80"/>
        <source>Сейчас частоту задаёт режим «24 кадра» на вкладке «Кино».</source>
        <translation>Die Bildrate bestimmt gerade der Modus „24 Bilder“ im Tab „Kino“.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="92"/>
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами Mac может не успевать.</source>
        <translation>4K hat 4-mal so viele Pixel wie 1080p. Mit allen Effekten kommt der Mac womöglich nicht mit.</translation>
    </message>
</context>
<context>
    <name>CameraPicker</name>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="18"/>
        <source>Blackmagic Camera — Log</source>
        <translation>Blackmagic Camera — Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="21"/>
        <source>Blackmagic Camera — Rec.709</source>
        <translation>Blackmagic Camera — Rec.709</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="26"/>
        <source>Камера iPhone</source>
        <translation>iPhone-Kamera</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="39"/>
        <source>Камера</source>
        <translation>Kamera</translation>
    </message>
</context>
<context>
    <name>CompareLabels</name>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="23"/>
        <source>После</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="29"/>
        <source>До</source>
        <translation>Vorher</translation>
    </message>
</context>
<context>
    <name>CorrectionPanel</name>
    <message>
        <location filename="../gui/qml/CorrectionPanel.qml" line="72"/>
        <source>Нажмите на инструмент выше, чтобы настроить его</source>
        <translation>Klicken Sie oben auf ein Werkzeug, um es einzustellen</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../gui/qml/Main.qml" line="49"/>
        <source>Tavrilo</source>
        <translation>Tavrilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="91"/>
        <source>Файл</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Videomonitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="103"/>
        <source>Настройки…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="108"/>
        <source>Выход</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="115"/>
        <source>Справка</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="119"/>
        <source>Показать подсказки</source>
        <translation>Tipps anzeigen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="266"/>
        <source>Сохранить как стиль</source>
        <translation>Als Stil speichern</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="44"/>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="60"/>
        <source>Отмена</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="66"/>
        <source>Сохранить</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>OutputSection</name>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="22"/>
        <source>Отдавать как камеру «Tavrilo» (PipeWire, V4L2)</source>
        <translation>Als Kamera „Tavrilo“ bereitstellen (PipeWire, V4L2)</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Программа получает кадры</source>
        <translation>Ein Programm empfängt Bilder</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Ждёт, когда программа выберет камеру «Tavrilo»</source>
        <translation>Wartet, bis ein Programm die Kamera „Tavrilo“ wählt</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Скрыть</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Как подключить</source>
        <translation>So verbinden</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="81"/>
        <source>Цвет для OBS настраивается автоматически.</source>
        <translation>Die Farbe für OBS wird automatisch eingestellt.</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="104"/>
        <source>Настроить OBS…</source>
        <translation>OBS einrichten…</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="112"/>
        <source>1. В OBS: Источники → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Где её нет — «Устройство захвата видео (V4L2)», устройство «Tavrilo».
2. В Zoom, Meet, Discord и браузере выберите камеру «Tavrilo»: браузеры и портал камер видят её через PipeWire, остальные программы — через v4l2loopback.
3. Устройство v4l2loopback: sudo apt install v4l2loopback-dkms, затем sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</source>
        <translation>1. In OBS: Quellen → „+“ → „PipeWire-Kamera“ (PipeWire Camera Source), Kamera „Tavrilo“. Wo es sie nicht gibt: „Videoaufnahmegerät (V4L2)“, Gerät „Tavrilo“.
2. In Zoom, Meet, Discord und im Browser die Kamera „Tavrilo“ wählen: Browser und das Kameraportal sehen sie über PipeWire, andere Programme über v4l2loopback.
3. Das v4l2loopback-Gerät: sudo apt install v4l2loopback-dkms, dann sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="15"/>
        <source>Настройки</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="37"/>
        <source>Основное</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="41"/>
        <source>О программе</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="63"/>
        <source>Язык</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="85"/>
        <source>Язык сменится после перезапуска приложения.</source>
        <translation>Die Sprache wechselt nach einem Neustart der Anwendung.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="92"/>
        <source>Перезапустить</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="127"/>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="142"/>
        <source>Проверить обновления</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="159"/>
        <source>Это последняя версия</source>
        <translation>Dies ist die neueste Version</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="161"/>
        <source>Не удалось проверить, нет связи с сайтом</source>
        <translation>Prüfung fehlgeschlagen: keine Verbindung zur Website</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="164"/>
        <source>Вышла версия %1</source>
        <translation>Version %1 ist erschienen</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="172"/>
        <source>Скачать</source>
        <translation>Laden</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="49"/>
        <location filename="../gui/qml/Sidebar.qml" line="50"/>
        <source>Настройки</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="63"/>
        <source>Раздел</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="205"/>
        <source>Переименовать стиль</source>
        <translation>Stil umbenennen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="215"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Stil „%1“ löschen?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="235"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>Die Stildatei wandert in den Papierkorb und lässt sich von dort wiederherstellen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="252"/>
        <source>Удалить</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="264"/>
        <source>Отмена</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SidebarTab</name>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="30"/>
        <source>Кадр</source>
        <translation>Bild</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="32"/>
        <source>Лицо</source>
        <translation>Gesicht</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="34"/>
        <source>Макияж</source>
        <translation>Make-up</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="36"/>
        <source>Кино</source>
        <translation>Kino</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="38"/>
        <source>Стили</source>
        <translation>Stile</translation>
    </message>
</context>
<context>
    <name>SliderEditor</name>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="32"/>
        <source>Характер ореола</source>
        <translation>Art des Halos</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Классический</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Мягкий плёночный</source>
        <translation>Weicher Film</translation>
    </message>
</context>
<context>
    <name>ToningPanel</name>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="92"/>
        <source>Сбросить тонирование «%1»</source>
        <translation>Tonung „%1“ zurücksetzen</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="103"/>
        <source>Сила</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="117"/>
        <source>Тени</source>
        <translation>Tiefen</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="127"/>
        <source>Света</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="138"/>
        <source>Баланс</source>
        <translation>Balance</translation>
    </message>
</context>
<context>
    <name>ToolCarousel</name>
    <message>
        <location filename="../gui/qml/ToolCarousel.qml" line="92"/>
        <source>%1: не изменено</source>
        <translation>%1: unverändert</translation>
    </message>
</context>
<context>
    <name>ToolCatalogue</name>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="38"/>
        <source>Красный</source>
        <translation>Rot</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="39"/>
        <source>Оранжевый</source>
        <translation>Orange</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="40"/>
        <source>Жёлтый</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="41"/>
        <source>Зелёный</source>
        <translation>Grün</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="42"/>
        <source>Бирюзовый</source>
        <translation>Türkis</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="43"/>
        <source>Синий</source>
        <translation>Blau</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="44"/>
        <source>Фиолетовый</source>
        <translation>Lila</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="45"/>
        <source>Пурпурный</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="142"/>
        <location filename="../model/tool_catalogue.cpp" line="224"/>
        <source>Экспозиция</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="144"/>
        <location filename="../model/tool_catalogue.cpp" line="227"/>
        <source>Контраст</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="146"/>
        <location filename="../model/tool_catalogue.cpp" line="230"/>
        <source>Света</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="148"/>
        <location filename="../model/tool_catalogue.cpp" line="233"/>
        <source>Засветы</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="150"/>
        <location filename="../model/tool_catalogue.cpp" line="236"/>
        <source>Тени</source>
        <translation>Tiefen</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="152"/>
        <location filename="../model/tool_catalogue.cpp" line="239"/>
        <source>Чёрные</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="154"/>
        <source>Баланс белого</source>
        <translation>Weißabgleich</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="156"/>
        <location filename="../model/tool_catalogue.cpp" line="247"/>
        <source>Насыщенность</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="158"/>
        <location filename="../model/tool_catalogue.cpp" line="250"/>
        <source>Плотность</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="160"/>
        <source>Тонирование</source>
        <translation>Tonung</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="164"/>
        <source>Виньетка</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="166"/>
        <location filename="../model/tool_catalogue.cpp" line="265"/>
        <source>Резкость</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="168"/>
        <location filename="../model/tool_catalogue.cpp" line="268"/>
        <source>Текстура</source>
        <translation>Struktur</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="170"/>
        <source>Свечение</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="172"/>
        <source>Ореол</source>
        <translation>Halo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="174"/>
        <source>Зерно</source>
        <translation>Korn</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="242"/>
        <source>Температура</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="244"/>
        <source>Оттенок</source>
        <translation>Tönung</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="256"/>
        <location filename="../model/tool_catalogue.cpp" line="271"/>
        <location filename="../model/tool_catalogue.cpp" line="276"/>
        <location filename="../model/tool_catalogue.cpp" line="281"/>
        <source>Сила</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="258"/>
        <location filename="../model/tool_catalogue.cpp" line="273"/>
        <location filename="../model/tool_catalogue.cpp" line="278"/>
        <location filename="../model/tool_catalogue.cpp" line="283"/>
        <source>Размер</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="260"/>
        <source>Округление</source>
        <translation>Rundung</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="262"/>
        <source>Овал</source>
        <translation>Oval</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="303"/>
        <source>Для стрима (крупнее, сжимается лучше)</source>
        <translation>Für Streams (gröber, lässt sich besser komprimieren)</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="368"/>
        <source>Весь кадр</source>
        <translation>Ganzes Bild</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="370"/>
        <source>Кожа</source>
        <translation>Haut</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="372"/>
        <source>Кроме кожи</source>
        <translation>Außer Haut</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="34"/>
        <source>Вышла новая версия %1</source>
        <translation>Neue Version %1 ist erschienen</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="49"/>
        <source>Скачать</source>
        <translation>Laden</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="55"/>
        <source>Позже</source>
        <translation>Später</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <location filename="../model/update_checker.cpp" line="30"/>
        <source>Вышла новая версия Tavrilo %1</source>
        <translation>Tavrilo %1 ist erschienen</translation>
    </message>
</context>
<context>
    <name>ZoneSwitch</name>
    <message>
        <location filename="../gui/qml/ZoneSwitch.qml" line="16"/>
        <source>Зона</source>
        <translation>Zone</translation>
    </message>
    <message>
        <location filename="../gui/qml/ZoneSwitch.qml" line="19"/>
        <source>Кожа и всё, кроме кожи, — своя экспозиция, баланс белого и насыщенность. Вес зон в сумме 1: пиксель не получает обе правки сразу.</source>
        <translation>Haut und alles außer Haut haben je eigene Belichtung, Weißabgleich und Sättigung. Die Gewichte der Zonen ergeben zusammen 1: Kein Pixel bekommt beide Änderungen zugleich.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="236"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Verarbeitung konnte nicht starten: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="243"/>
        <source>Нет доступа к камере. Разрешите его в Системных настройках → Конфиденциальность и безопасность → Камера.</source>
        <translation>Kein Zugriff auf die Kamera. Erlauben Sie ihn unter Systemeinstellungen → Datenschutz &amp; Sicherheit → Kamera.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="381"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Einstellungen werden nicht gespeichert: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="405"/>
        <source>Ожидание кадров…</source>
        <translation>Warte auf Bilder…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="410"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 ausgelassen</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Last: Grafik %1 ms pro Bild, kein Bild wird aufgehalten</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="432"/>
        <source>Кинорежим выключен: Mac сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Kinomodus ist aus: Der Mac ist stark überhitzt. Schalten Sie ihn wieder ein, wenn er abgekühlt ist.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="434"/>
        <source>Кинорежим ослаблен: Mac перегрет.</source>
        <translation>Kinomodus ist gedrosselt: Der Mac ist überhitzt.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="436"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Stromsparmodus ist an: Der Kinomodus leert den Akku schnell, besser ausschalten.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="443"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Die Grafik kommt nicht mit: %1 ms pro Bild bei %2 fps. Verringern Sie Auflösung oder Bildrate oder schalten Sie einige Effekte ab.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="613"/>
        <source>тени</source>
        <translation>Tiefen</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="614"/>
        <source>света</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="621"/>
        <source>%1 цв.</source>
        <translation>%1 Farb.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="702"/>
        <source>Камеры не найдены.</source>
        <translation>Keine Kameras gefunden.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="785"/>
        <source>Камера остановилась: %1</source>
        <translation>Die Kamera hat angehalten: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="786"/>
        <source>Камера не запустилась: %1</source>
        <translation>Die Kamera ist nicht gestartet: %1</translation>
    </message>
</context>
</TS>
