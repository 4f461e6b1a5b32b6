<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>ActionBar</name>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="49"/>
        <source>Отменить изменения инструмента</source>
        <translation>Скасувати зміни інструмента</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="58"/>
        <source>Сбросить</source>
        <translation>Скинути</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="67"/>
        <source>Сохранить как стиль</source>
        <translation>Зберегти як стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="76"/>
        <source>Применить</source>
        <translation>Застосувати</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <location filename="../gui/app_language.cpp" line="35"/>
        <source>Как в системе</source>
        <translation>Як у системі</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <location filename="../model/network_source.cpp" line="8"/>
        <source>Сетевая камера пока недоступна.</source>
        <translation>Мережева камера поки недоступна.</translation>
    </message>
</context>
<context>
    <name>CameraFormatRow</name>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="18"/>
        <location filename="../gui/qml/CameraFormatRow.qml" line="25"/>
        <source>Авто</source>
        <translation>Авто</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="28"/>
        <source>%1 к/с</source>
        <translation>%1 к/с</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="44"/>
        <source>Разрешение</source>
        <translation>Роздільність</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="67"/>
        <source>Частота</source>
        <translation>Частота</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="80"/>
        <source>Сейчас частоту задаёт режим «24 кадра» на вкладке «Кино».</source>
        <translation>Зараз частоту задає режим «24 кадри» на вкладці «Кіно».</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="92"/>
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами Mac может не успевать.</source>
        <translation>4K — у 4 рази більше пікселів, ніж 1080p. З усіма ефектами Mac може не встигати.</translation>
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
        <translation>Камера iPhone</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="39"/>
        <source>Камера</source>
        <translation>Камера</translation>
    </message>
</context>
<context>
    <name>CompareLabels</name>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="23"/>
        <source>После</source>
        <translation>Після</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="29"/>
        <source>До</source>
        <translation>До</translation>
    </message>
</context>
<context>
    <name>CorrectionPanel</name>
    <message>
        <location filename="../gui/qml/CorrectionPanel.qml" line="72"/>
        <source>Нажмите на инструмент выше, чтобы настроить его</source>
        <translation>Натисніть на інструмент вище, щоб налаштувати його</translation>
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
        <translation>Файл</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Відеомонітор</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="103"/>
        <source>Настройки…</source>
        <translation>Налаштування…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="108"/>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="115"/>
        <source>Справка</source>
        <translation>Довідка</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="119"/>
        <source>Показать подсказки</source>
        <translation>Показати підказки</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="266"/>
        <source>Сохранить как стиль</source>
        <translation>Зберегти як стиль</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="44"/>
        <source>Название</source>
        <translation>Назва</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="60"/>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="66"/>
        <source>Сохранить</source>
        <translation>Зберегти</translation>
    </message>
</context>
<context>
    <name>OutputSection</name>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="22"/>
        <source>Отдавать как камеру «Tavrilo» (PipeWire, V4L2)</source>
        <translation>Віддавати як камеру «Tavrilo» (PipeWire, V4L2)</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Программа получает кадры</source>
        <translation>Програма отримує кадри</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Ждёт, когда программа выберет камеру «Tavrilo»</source>
        <translation>Чекає, коли програма вибере камеру «Tavrilo»</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Скрыть</source>
        <translation>Сховати</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Как подключить</source>
        <translation>Як підключити</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="81"/>
        <source>Цвет для OBS настраивается автоматически.</source>
        <translation>Колір для OBS налаштовується автоматично.</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="104"/>
        <source>Настроить OBS…</source>
        <translation>Налаштувати OBS…</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="112"/>
        <source>1. В OBS: Источники → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Где её нет — «Устройство захвата видео (V4L2)», устройство «Tavrilo».
2. В Zoom, Meet, Discord и браузере выберите камеру «Tavrilo»: браузеры и портал камер видят её через PipeWire, остальные программы — через v4l2loopback.
3. Устройство v4l2loopback: sudo apt install v4l2loopback-dkms, затем sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</source>
        <translation>1. В OBS: Джерела → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Де її немає — «Пристрій захоплення відео (V4L2)», пристрій «Tavrilo».
2. У Zoom, Meet, Discord і браузері виберіть камеру «Tavrilo»: браузери й портал камер бачать її через PipeWire, інші програми — через v4l2loopback.
3. Пристрій v4l2loopback: sudo apt install v4l2loopback-dkms, потім sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="15"/>
        <source>Настройки</source>
        <translation>Налаштування</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="37"/>
        <source>Основное</source>
        <translation>Основне</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="41"/>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="63"/>
        <source>Язык</source>
        <translation>Мова</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="85"/>
        <source>Язык сменится после перезапуска приложения.</source>
        <translation>Мова зміниться після перезапуску застосунку.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="92"/>
        <source>Перезапустить</source>
        <translation>Перезапустити</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="127"/>
        <source>Версия %1</source>
        <translation>Версія %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="142"/>
        <source>Проверить обновления</source>
        <translation>Перевірити оновлення</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="159"/>
        <source>Это последняя версия</source>
        <translation>Це остання версія</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="161"/>
        <source>Не удалось проверить, нет связи с сайтом</source>
        <translation>Не вдалося перевірити, немає зв&apos;язку із сайтом</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="164"/>
        <source>Вышла версия %1</source>
        <translation>Вийшла версія %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="172"/>
        <source>Скачать</source>
        <translation>Завантажити</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="49"/>
        <location filename="../gui/qml/Sidebar.qml" line="50"/>
        <source>Настройки</source>
        <translation>Налаштування</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="63"/>
        <source>Раздел</source>
        <translation>Розділ</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="205"/>
        <source>Переименовать стиль</source>
        <translation>Перейменувати стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="215"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Видалити стиль «%1»?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="235"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>Файл стилю переміститься в Кошик, звідти його можна повернути.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="252"/>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="264"/>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>SidebarTab</name>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="30"/>
        <source>Кадр</source>
        <translation>Кадр</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="32"/>
        <source>Лицо</source>
        <translation>Обличчя</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="34"/>
        <source>Макияж</source>
        <translation>Макіяж</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="36"/>
        <source>Кино</source>
        <translation>Кіно</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="38"/>
        <source>Стили</source>
        <translation>Стилі</translation>
    </message>
</context>
<context>
    <name>SliderEditor</name>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="32"/>
        <source>Характер ореола</source>
        <translation>Характер ореолу</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Классический</source>
        <translation>Класичний</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Мягкий плёночный</source>
        <translation>М&apos;який плівковий</translation>
    </message>
</context>
<context>
    <name>ToningPanel</name>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="92"/>
        <source>Сбросить тонирование «%1»</source>
        <translation>Скинути тонування «%1»</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="103"/>
        <source>Сила</source>
        <translation>Сила</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="117"/>
        <source>Тени</source>
        <translation>Тіні</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="127"/>
        <source>Света</source>
        <translation>Світла</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="138"/>
        <source>Баланс</source>
        <translation>Баланс</translation>
    </message>
</context>
<context>
    <name>ToolCarousel</name>
    <message>
        <location filename="../gui/qml/ToolCarousel.qml" line="92"/>
        <source>%1: не изменено</source>
        <translation>%1: не змінено</translation>
    </message>
</context>
<context>
    <name>ToolCatalogue</name>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="38"/>
        <source>Красный</source>
        <translation>Червоний</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="39"/>
        <source>Оранжевый</source>
        <translation>Помаранчевий</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="40"/>
        <source>Жёлтый</source>
        <translation>Жовтий</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="41"/>
        <source>Зелёный</source>
        <translation>Зелений</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="42"/>
        <source>Бирюзовый</source>
        <translation>Бірюзовий</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="43"/>
        <source>Синий</source>
        <translation>Синій</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="44"/>
        <source>Фиолетовый</source>
        <translation>Фіолетовий</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="45"/>
        <source>Пурпурный</source>
        <translation>Пурпуровий</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="142"/>
        <location filename="../model/tool_catalogue.cpp" line="224"/>
        <source>Экспозиция</source>
        <translation>Експозиція</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="144"/>
        <location filename="../model/tool_catalogue.cpp" line="227"/>
        <source>Контраст</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="146"/>
        <location filename="../model/tool_catalogue.cpp" line="230"/>
        <source>Света</source>
        <translation>Світла</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="148"/>
        <location filename="../model/tool_catalogue.cpp" line="233"/>
        <source>Засветы</source>
        <translation>Пересвіти</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="150"/>
        <location filename="../model/tool_catalogue.cpp" line="236"/>
        <source>Тени</source>
        <translation>Тіні</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="152"/>
        <location filename="../model/tool_catalogue.cpp" line="239"/>
        <source>Чёрные</source>
        <translation>Чорні</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="154"/>
        <source>Баланс белого</source>
        <translation>Баланс білого</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="156"/>
        <location filename="../model/tool_catalogue.cpp" line="247"/>
        <source>Насыщенность</source>
        <translation>Насиченість</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="158"/>
        <location filename="../model/tool_catalogue.cpp" line="250"/>
        <source>Плотность</source>
        <translation>Щільність</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="160"/>
        <source>Тонирование</source>
        <translation>Тонування</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="164"/>
        <source>Виньетка</source>
        <translation>Віньєтка</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="166"/>
        <location filename="../model/tool_catalogue.cpp" line="265"/>
        <source>Резкость</source>
        <translation>Різкість</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="168"/>
        <location filename="../model/tool_catalogue.cpp" line="268"/>
        <source>Текстура</source>
        <translation>Текстура</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="170"/>
        <source>Свечение</source>
        <translation>Світіння</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="172"/>
        <source>Ореол</source>
        <translation>Ореол</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="174"/>
        <source>Зерно</source>
        <translation>Зерно</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="242"/>
        <source>Температура</source>
        <translation>Температура</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="244"/>
        <source>Оттенок</source>
        <translation>Відтінок</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="256"/>
        <location filename="../model/tool_catalogue.cpp" line="271"/>
        <location filename="../model/tool_catalogue.cpp" line="276"/>
        <location filename="../model/tool_catalogue.cpp" line="281"/>
        <source>Сила</source>
        <translation>Сила</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="258"/>
        <location filename="../model/tool_catalogue.cpp" line="273"/>
        <location filename="../model/tool_catalogue.cpp" line="278"/>
        <location filename="../model/tool_catalogue.cpp" line="283"/>
        <source>Размер</source>
        <translation>Розмір</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="260"/>
        <source>Округление</source>
        <translation>Округлення</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="262"/>
        <source>Овал</source>
        <translation>Овал</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="303"/>
        <source>Для стрима (крупнее, сжимается лучше)</source>
        <translation>Для стриму (більше, краще стискається)</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="368"/>
        <source>Весь кадр</source>
        <translation>Весь кадр</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="370"/>
        <source>Кожа</source>
        <translation>Шкіра</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="372"/>
        <source>Кроме кожи</source>
        <translation>Крім шкіри</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="34"/>
        <source>Вышла новая версия %1</source>
        <translation>Вийшла нова версія %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="49"/>
        <source>Скачать</source>
        <translation>Завантажити</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="55"/>
        <source>Позже</source>
        <translation>Пізніше</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <location filename="../model/update_checker.cpp" line="30"/>
        <source>Вышла новая версия Tavrilo %1</source>
        <translation>Вийшла нова версія Tavrilo %1</translation>
    </message>
</context>
<context>
    <name>ZoneSwitch</name>
    <message>
        <location filename="../gui/qml/ZoneSwitch.qml" line="16"/>
        <source>Зона</source>
        <translation>Зона</translation>
    </message>
    <message>
        <location filename="../gui/qml/ZoneSwitch.qml" line="19"/>
        <source>Кожа и всё, кроме кожи, — своя экспозиция, баланс белого и насыщенность. Вес зон в сумме 1: пиксель не получает обе правки сразу.</source>
        <translation>Шкіра і все, крім шкіри, — своя експозиція, баланс білого й насиченість. Вага зон у сумі 1: піксель не отримує обидві правки одразу.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="236"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Не вдалося запустити обробку: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="243"/>
        <source>Нет доступа к камере. Разрешите его в Системных настройках → Конфиденциальность и безопасность → Камера.</source>
        <translation>Немає доступу до камери. Дозвольте його в Системних налаштуваннях → Конфіденційність і безпека → Камера.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="381"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Налаштування не зберігаються: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="405"/>
        <source>Ожидание кадров…</source>
        <translation>Очікування кадрів…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="410"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4</source>
        <translation>%1 · %2 к/с · GPU %3 мс · пропущено %4</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Навантаження: відеокарта %1 мс на кадр, кадр не затримується</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="432"/>
        <source>Кинорежим выключен: Mac сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Кінорежим вимкнено: Mac дуже перегрітий. Увімкніть знову, коли він охолоне.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="434"/>
        <source>Кинорежим ослаблен: Mac перегрет.</source>
        <translation>Кінорежим послаблено: Mac перегрітий.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="436"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Увімкнено режим енергозбереження: кінорежим швидко витрачає батарею, краще вимкнути його.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="443"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Відеокарта не встигає: %1 мс на кадр при %2 к/с. Зменште роздільність чи частоту або вимкніть частину ефектів.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="613"/>
        <source>тени</source>
        <translation>тіні</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="614"/>
        <source>света</source>
        <translation>світла</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="621"/>
        <source>%1 цв.</source>
        <translation>%1 кол.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="702"/>
        <source>Камеры не найдены.</source>
        <translation>Камер не знайдено.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="785"/>
        <source>Камера остановилась: %1</source>
        <translation>Камера зупинилася: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="786"/>
        <source>Камера не запустилась: %1</source>
        <translation>Камера не запустилася: %1</translation>
    </message>
</context>
</TS>
