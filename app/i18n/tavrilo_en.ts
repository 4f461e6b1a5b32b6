<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>ActionBar</name>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="49"/>
        <source>Отменить изменения инструмента</source>
        <translation>Discard the tool&apos;s changes</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="58"/>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="67"/>
        <source>Сохранить как стиль</source>
        <translation>Save as Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="76"/>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <location filename="../gui/app_language.cpp" line="35"/>
        <source>Как в системе</source>
        <translation>System language</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <location filename="../model/network_source.cpp" line="8"/>
        <source>Сетевая камера пока недоступна.</source>
        <translation>The network camera is not available yet.</translation>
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
        <translation>Resolution</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="67"/>
        <source>Частота</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="80"/>
        <source>Сейчас частоту задаёт режим «24 кадра» на вкладке «Кино».</source>
        <translation>The frame rate is set by the “24 fps” mode on the Cinema tab.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="92"/>
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами Mac может не успевать.</source>
        <translation>4K has 4 times the pixels of 1080p. With every effect on, the Mac may not keep up.</translation>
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
        <translation>iPhone Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="39"/>
        <source>Камера</source>
        <translation>Camera</translation>
    </message>
</context>
<context>
    <name>CompareLabels</name>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="23"/>
        <source>После</source>
        <translation>After</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="29"/>
        <source>До</source>
        <translation>Before</translation>
    </message>
</context>
<context>
    <name>CorrectionPanel</name>
    <message>
        <location filename="../gui/qml/CorrectionPanel.qml" line="72"/>
        <source>Нажмите на инструмент выше, чтобы настроить его</source>
        <translation>Click a tool above to adjust it</translation>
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
        <translation>File</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Video Monitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="103"/>
        <source>Настройки…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="108"/>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="115"/>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="119"/>
        <source>Показать подсказки</source>
        <translation>Show Tips</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="266"/>
        <source>Сохранить как стиль</source>
        <translation>Save as Style</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="66"/>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>OutputSection</name>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="22"/>
        <source>Отдавать как камеру «Tavrilo» (PipeWire, V4L2)</source>
        <translation>Offer as the “Tavrilo” camera (PipeWire, V4L2)</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Программа получает кадры</source>
        <translation>A program receives frames</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Ждёт, когда программа выберет камеру «Tavrilo»</source>
        <translation>Waiting for a program to choose the “Tavrilo” camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Скрыть</source>
        <translation>Hide</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Как подключить</source>
        <translation>How to connect</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="81"/>
        <source>Цвет для OBS настраивается автоматически.</source>
        <translation>The colour for OBS is set up automatically.</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="104"/>
        <source>Настроить OBS…</source>
        <translation>Set Up OBS…</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="112"/>
        <source>1. В OBS: Источники → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Где её нет — «Устройство захвата видео (V4L2)», устройство «Tavrilo».
2. В Zoom, Meet, Discord и браузере выберите камеру «Tavrilo»: браузеры и портал камер видят её через PipeWire, остальные программы — через v4l2loopback.
3. Устройство v4l2loopback: sudo apt install v4l2loopback-dkms, затем sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</source>
        <translation>1. In OBS: Sources → “+” → “PipeWire Camera Source”, camera “Tavrilo”. Where it is missing, use “Video Capture Device (V4L2)”, device “Tavrilo”.
2. In Zoom, Meet, Discord and the browser, choose the “Tavrilo” camera: browsers and the camera portal see it through PipeWire, other programs through v4l2loopback.
3. The v4l2loopback device: sudo apt install v4l2loopback-dkms, then sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="15"/>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="37"/>
        <source>Основное</source>
        <translation>General</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="41"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="63"/>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="85"/>
        <source>Язык сменится после перезапуска приложения.</source>
        <translation>The language changes when the application restarts.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="92"/>
        <source>Перезапустить</source>
        <translation>Restart</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="127"/>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="142"/>
        <source>Проверить обновления</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="159"/>
        <source>Это последняя версия</source>
        <translation>This is the latest version</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="161"/>
        <source>Не удалось проверить, нет связи с сайтом</source>
        <translation>Could not check: the website cannot be reached</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="164"/>
        <source>Вышла версия %1</source>
        <translation>Version %1 is out</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="172"/>
        <source>Скачать</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="49"/>
        <location filename="../gui/qml/Sidebar.qml" line="50"/>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="63"/>
        <source>Раздел</source>
        <translation>Section</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="205"/>
        <source>Переименовать стиль</source>
        <translation>Rename Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="215"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Delete the style “%1”?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="235"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>The style file moves to the Trash, from where it can be restored.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="252"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="264"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SidebarTab</name>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="30"/>
        <source>Кадр</source>
        <translation>Frame</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="32"/>
        <source>Лицо</source>
        <translation>Face</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="34"/>
        <source>Макияж</source>
        <translation>Makeup</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="36"/>
        <source>Кино</source>
        <translation>Cinema</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="38"/>
        <source>Стили</source>
        <translation>Styles</translation>
    </message>
</context>
<context>
    <name>SliderEditor</name>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="32"/>
        <source>Характер ореола</source>
        <translation>Halation character</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Классический</source>
        <translation>Classic</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Мягкий плёночный</source>
        <translation>Soft film</translation>
    </message>
</context>
<context>
    <name>ToningPanel</name>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="92"/>
        <source>Сбросить тонирование «%1»</source>
        <translation>Reset the “%1” toning</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="103"/>
        <source>Сила</source>
        <translation>Strength</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="117"/>
        <source>Тени</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="127"/>
        <source>Света</source>
        <translation>Highlights</translation>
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
        <translation>%1: unchanged</translation>
    </message>
</context>
<context>
    <name>ToolCatalogue</name>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="38"/>
        <source>Красный</source>
        <translation>Red</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="39"/>
        <source>Оранжевый</source>
        <translation>Orange</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="40"/>
        <source>Жёлтый</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="41"/>
        <source>Зелёный</source>
        <translation>Green</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="42"/>
        <source>Бирюзовый</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="43"/>
        <source>Синий</source>
        <translation>Blue</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="44"/>
        <source>Фиолетовый</source>
        <translation>Purple</translation>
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
        <translation>Exposure</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="144"/>
        <location filename="../model/tool_catalogue.cpp" line="227"/>
        <source>Контраст</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="146"/>
        <location filename="../model/tool_catalogue.cpp" line="230"/>
        <source>Света</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="148"/>
        <location filename="../model/tool_catalogue.cpp" line="233"/>
        <source>Засветы</source>
        <translation>Whites</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="150"/>
        <location filename="../model/tool_catalogue.cpp" line="236"/>
        <source>Тени</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="152"/>
        <location filename="../model/tool_catalogue.cpp" line="239"/>
        <source>Чёрные</source>
        <translation>Blacks</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="154"/>
        <source>Баланс белого</source>
        <translation>White Balance</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="156"/>
        <location filename="../model/tool_catalogue.cpp" line="247"/>
        <source>Насыщенность</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="158"/>
        <location filename="../model/tool_catalogue.cpp" line="250"/>
        <source>Плотность</source>
        <translation>Density</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="160"/>
        <source>Тонирование</source>
        <translation>Toning</translation>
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
        <translation>Sharpness</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="168"/>
        <location filename="../model/tool_catalogue.cpp" line="268"/>
        <source>Текстура</source>
        <translation>Texture</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="170"/>
        <source>Свечение</source>
        <translation>Glow</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="172"/>
        <source>Ореол</source>
        <translation>Halation</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="174"/>
        <source>Зерно</source>
        <translation>Grain</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="242"/>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="244"/>
        <source>Оттенок</source>
        <translation>Tint</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="256"/>
        <location filename="../model/tool_catalogue.cpp" line="271"/>
        <location filename="../model/tool_catalogue.cpp" line="276"/>
        <location filename="../model/tool_catalogue.cpp" line="281"/>
        <source>Сила</source>
        <translation>Strength</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="258"/>
        <location filename="../model/tool_catalogue.cpp" line="273"/>
        <location filename="../model/tool_catalogue.cpp" line="278"/>
        <location filename="../model/tool_catalogue.cpp" line="283"/>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="260"/>
        <source>Округление</source>
        <translation>Roundness</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="262"/>
        <source>Овал</source>
        <translation>Oval</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="303"/>
        <source>Для стрима (крупнее, сжимается лучше)</source>
        <translation>For streaming (coarser, compresses better)</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="368"/>
        <source>Весь кадр</source>
        <translation>Whole frame</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="370"/>
        <source>Кожа</source>
        <translation>Skin</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="372"/>
        <source>Кроме кожи</source>
        <translation>All but skin</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="34"/>
        <source>Вышла новая версия %1</source>
        <translation>New version %1 is out</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="49"/>
        <source>Скачать</source>
        <translation>Download</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="55"/>
        <source>Позже</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <location filename="../model/update_checker.cpp" line="30"/>
        <source>Вышла новая версия Tavrilo %1</source>
        <translation>Tavrilo %1 is out</translation>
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
        <translation>Skin and everything but skin each have their own exposure, white balance and saturation. The zone weights add up to 1: no pixel gets both edits at once.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="236"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Could not start processing: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="243"/>
        <source>Нет доступа к камере. Разрешите его в Системных настройках → Конфиденциальность и безопасность → Камера.</source>
        <translation>No access to the camera. Allow it in System Settings → Privacy &amp; Security → Camera.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="381"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Settings are not being saved: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="405"/>
        <source>Ожидание кадров…</source>
        <translation>Waiting for frames…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="410"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 dropped</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Load: graphics %1 ms per frame, no frame is held up</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="432"/>
        <source>Кинорежим выключен: Mac сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Cinema mode is off: the Mac is very hot. Turn it on again once it has cooled down.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="434"/>
        <source>Кинорежим ослаблен: Mac перегрет.</source>
        <translation>Cinema mode is reduced: the Mac is hot.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="436"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Low power mode is on: cinema mode drains the battery fast, better turn it off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="443"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>The graphics cannot keep up: %1 ms per frame at %2 fps. Lower the resolution or frame rate, or turn some effects off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="613"/>
        <source>тени</source>
        <translation>shadows</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="614"/>
        <source>света</source>
        <translation>highlights</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="621"/>
        <source>%1 цв.</source>
        <translation>%1 col.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="702"/>
        <source>Камеры не найдены.</source>
        <translation>No cameras found.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="785"/>
        <source>Камера остановилась: %1</source>
        <translation>The camera stopped: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="786"/>
        <source>Камера не запустилась: %1</source>
        <translation>The camera did not start: %1</translation>
    </message>
</context>
</TS>
