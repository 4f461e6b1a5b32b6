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
    <name>BlackmagicCameraControls</name>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="21"/>
        <source>На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone и Mac к одной Wi-Fi сети и оставьте приложение открытым.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="33"/>
        <source>Камера Blackmagic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="38"/>
        <source>Выберите камеру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Отключить камеру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Повторить подключение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="69"/>
        <source>Разрешение</source>
        <translation type="unfinished">Resolution</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="79"/>
        <source>Частота</source>
        <translation type="unfinished">Frame rate</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="94"/>
        <source>Разрешение и частота появятся после подключения камеры.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BlackmagicDiscovery</name>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="305"/>
        <source>Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="309"/>
        <source>Не удалось начать поиск камер в локальной сети.</source>
        <translation type="unfinished"></translation>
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
    <name>CinemaConfirmation</name>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="14"/>
        <source>Кинорежим нагружает Mac</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="32"/>
        <source>Видеокарта и нейроядро работают постоянно: Mac греется и батарея садится быстрее, а MacBook Air без вентилятора через несколько минут может снизить частоту. Изображение не задерживается. Если Mac перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="49"/>
        <source>Включить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="58"/>
        <source>Включить и больше не спрашивать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="67"/>
        <source>Отмена</source>
        <translation type="unfinished">Cancel</translation>
    </message>
</context>
<context>
    <name>CinemaSection</name>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="32"/>
        <source>Кинорежим</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="53"/>
        <source>Включить снова</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="62"/>
        <source>Шумоподавление</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="71"/>
        <source>выкл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="93"/>
        <source>Пока ограничено значением %1: при большей силе кожа на движении может смазываться.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="101"/>
        <source>Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="114"/>
        <source>Глубина резкости и бокэ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="124"/>
        <source>Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="140"/>
        <source>Диафрагма</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="183"/>
        <source>24 кадра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="201"/>
        <source>Затвор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="244"/>
        <source>Кинорамки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="251"/>
        <source>Без рамок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="259"/>
        <source>Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.</source>
        <translation type="unfinished"></translation>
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
    <name>CompositionSection</name>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="17"/>
        <source>Композиция</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="28"/>
        <source>Выровнять и кадрировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="36"/>
        <source>Сбросить</source>
        <translation type="unfinished">Reset</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="46"/>
        <source>Авто: следить за лицом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="56"/>
        <source>Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.</source>
        <translation type="unfinished"></translation>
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
    <name>FaceTab</name>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Закрыть проверку кожи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Проверить кожу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="80"/>
        <source>Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="102"/>
        <source>Убрать акне</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="107"/>
        <source>Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="112"/>
        <source>Прыщи, тёмные точки и покраснения; поры остаются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="125"/>
        <source>Защита кожи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="136"/>
        <source>Переход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="141"/>
        <source>Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="147"/>
        <source>Показать маску кожи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="169"/>
        <source>Тон кожи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="176"/>
        <source>Подтон</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="181"/>
        <source>Холоднее (розовее) или теплее (желтее) по линии кожи.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="188"/>
        <source>Ровность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="193"/>
        <source>Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="199"/>
        <source>Мы сделали ваш тон кожи ровнее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="204"/>
        <source>От баланса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="209"/>
        <source>Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="214"/>
        <source>Насыщенность</source>
        <translation type="unfinished">Saturation</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="219"/>
        <source>То же, что насыщенность в зоне «Кожа».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameTab</name>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="36"/>
        <source>Видеомонитор</source>
        <translation type="unfinished">Video Monitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="68"/>
        <source>До / после</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="87"/>
        <source>Сохранить кадр</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputLogControls</name>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="19"/>
        <source>Проявка Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="26"/>
        <source>Профиль Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="52"/>
        <source>Входной LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="57"/>
        <source>Без входного LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="79"/>
        <source>Выход LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="84"/>
        <source>Rec.709 · 2.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="84"/>
        <source>sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="106"/>
        <source>Официальный источник</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="114"/>
        <source>Скачать пакет LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="123"/>
        <source>Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LutSection</name>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>Импорт LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>LUT (*.cube)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="36"/>
        <source>LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="50"/>
        <source>Импорт LUT…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="84"/>
        <location filename="../gui/qml/LutSection.qml" line="85"/>
        <source>Убрать LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="94"/>
        <source>Этот LUT уже применяется на входе камеры.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="104"/>
        <source>Сила</source>
        <translation type="unfinished">Strength</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="129"/>
        <source>Экспортировать вид в LUT…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="132"/>
        <source>Файл .cube из другой программы ложится поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <location filename="../gui/qml/Main.qml" line="50"/>
        <source>Tavrilo</source>
        <translation>Tavrilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="92"/>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="97"/>
        <source>Видеомонитор</source>
        <translation>Video Monitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="104"/>
        <source>Настройки…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="109"/>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="116"/>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="120"/>
        <source>Показать подсказки</source>
        <translation>Show Tips</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="292"/>
        <source>Сохранить как стиль</source>
        <translation>Save as Style</translation>
    </message>
</context>
<context>
    <name>MakeupLooksSection</name>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="28"/>
        <source>Естественный</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="30"/>
        <source>Дневной</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="32"/>
        <source>Вечерний</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="34"/>
        <source>Стрелки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="36"/>
        <source>Красные губы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="69"/>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="77"/>
        <source>Образы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="111"/>
        <source>Мои образы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="140"/>
        <source>Переименовать…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="148"/>
        <source>Удалить…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="160"/>
        <source>Удалить образ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="174"/>
        <source>Сохранить как образ…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="184"/>
        <source>Отменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="186"/>
        <source>Вернуть значения, которые были до образа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="195"/>
        <source>Образ один раз записывает значения в ползунки ниже, дальше всё можно править.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="216"/>
        <source>Сохранить как образ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="226"/>
        <source>Переименовать образ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="236"/>
        <source>Удалить образ «%1»?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="263"/>
        <source>Удалить</source>
        <translation type="unfinished">Delete</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="274"/>
        <source>Отмена</source>
        <translation type="unfinished">Cancel</translation>
    </message>
</context>
<context>
    <name>MakeupTab</name>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="52"/>
        <source>В этом разделе что-то включено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="158"/>
        <source>Макияж</source>
        <translation type="unfinished">Makeup</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="162"/>
        <source>Макияж рисуется в сам кадр и попадает в OBS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="185"/>
        <source>Губы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="202"/>
        <source>Цвет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="203"/>
        <source>Цвет губ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="209"/>
        <location filename="../gui/qml/MakeupTab.qml" line="310"/>
        <location filename="../gui/qml/MakeupTab.qml" line="344"/>
        <source>Сила</source>
        <translation type="unfinished">Strength</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="213"/>
        <source>Цвет ложится на оттенок губ, а блики и складки остаются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="218"/>
        <source>Растушёвка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="222"/>
        <source>Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="229"/>
        <source>Глаза</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="246"/>
        <source>Подводка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="249"/>
        <source>Линия по корням ресниц; на глаз не заходит.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="254"/>
        <source>Стрелка: длина</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="258"/>
        <source>Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="263"/>
        <source>Стрелка: подъём</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="268"/>
        <source>0 — кончик идёт по продолжению века, 100 — к концу брови.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="273"/>
        <source>Стрелка: ширина</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="278"/>
        <source>Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="283"/>
        <source>Ресницы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="286"/>
        <source>Свои ресницы становятся гуще; кожа вокруг не темнеет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="293"/>
        <source>Брови</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="313"/>
        <source>Брови гуще; кожа вокруг не темнеет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="320"/>
        <source>Лицо</source>
        <translation type="unfinished">Face</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="337"/>
        <source>Румяна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="338"/>
        <source>Цвет румян</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="347"/>
        <source>Лёгкий цвет на скулах.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="352"/>
        <source>Контуринг</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="355"/>
        <source>Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="373"/>
        <source>Показать точки лица</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="375"/>
        <source>Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.</source>
        <translation type="unfinished"></translation>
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
        <location filename="../gui/qml/Sidebar.qml" line="214"/>
        <source>Переименовать стиль</source>
        <translation>Rename Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="224"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Delete the style “%1”?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="244"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>The style file moves to the Trash, from where it can be restored.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="261"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="273"/>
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
    <name>SkinCheckCard</name>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="20"/>
        <source>Оттенок кожи: в норме</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в жёлтый и зелёный</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в пурпурный и красный</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="23"/>
        <source>Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>как снято</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>%1% к снятому</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="30"/>
        <source>Насыщенность кожи: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="32"/>
        <source>Насыщенность кожи: %1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к пурпурному</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к зелёному</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Исправит цвет кожи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Шаг к норме</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок кожи (зона «Кожа»)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок</source>
        <translation type="unfinished">Tint</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="97"/>
        <source>Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="108"/>
        <source>Вектороскоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="126"/>
        <source>Увеличить середину: цвета веб-камеры обычно неяркие</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="134"/>
        <source>Лицо не найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="155"/>
        <source>Пересвет на лице: %1%</source>
        <translation type="unfinished"></translation>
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
    <name>StylesTab</name>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="85"/>
        <source>Импорт стиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="85"/>
        <location filename="../gui/qml/StylesTab.qml" line="91"/>
        <source>Стили (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="91"/>
        <source>Экспорт стиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="100"/>
        <source>Экспорт в LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="100"/>
        <source>LUT (*.cube)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="112"/>
        <source>Стили</source>
        <translation type="unfinished">Styles</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="126"/>
        <source>Импорт…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="139"/>
        <source>Только избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="152"/>
        <source>В избранном пока ничего нет: отметьте стиль звёздочкой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="162"/>
        <source>Выключить стиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="165"/>
        <source>Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="173"/>
        <location filename="../gui/qml/StylesTab.qml" line="320"/>
        <source>Избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="177"/>
        <source>Стандартные</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="181"/>
        <location filename="../gui/qml/StylesTab.qml" line="339"/>
        <source>Мои стили</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="240"/>
        <source>Нажмите ещё раз, чтобы выключить стиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="349"/>
        <source>Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="368"/>
        <source>Сохранить стиль…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="371"/>
        <source>Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="381"/>
        <source>Сбросить стиль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="413"/>
        <source>Переименовать…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="424"/>
        <source>Экспортировать…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="430"/>
        <source>Экспортировать в LUT…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="441"/>
        <source>Удалить…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextureFileDialog</name>
    <message>
        <location filename="../gui/qml/TextureFileDialog.qml" line="9"/>
        <source>Выберите картинку или видео для наложения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureFileDialog.qml" line="11"/>
        <source>Картинки и видео</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextureSection</name>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="92"/>
        <source>Убрать из избранного</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="92"/>
        <source>В избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="108"/>
        <source>%1 — файл не найден</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="111"/>
        <source>Нажмите ещё раз, чтобы выключить текстуру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="123"/>
        <source>Убрать из списка. Сам файл останется на месте.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="144"/>
        <source>Текстуры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="152"/>
        <source>Только избранное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="162"/>
        <source>Стандартные</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="177"/>
        <source>Без текстуры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="191"/>
        <source>Мои текстуры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="216"/>
        <source>В избранном пока ничего нет: отметьте текстуру звёздочкой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="226"/>
        <source>Сейчас включена своя текстура стиля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="239"/>
        <source>Добавить файл…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="281"/>
        <source>Наложение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="299"/>
        <source>Интенсивность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="302"/>
        <source>Масштаб</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="356"/>
        <source>Зациклить видео</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="367"/>
        <source>Запустить с начала</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="375"/>
        <source>Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.</source>
        <translation type="unfinished"></translation>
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
    <name>VideoMonitorWindow</name>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="16"/>
        <source>Видеомонитор</source>
        <translation type="unfinished">Video Monitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="36"/>
        <source>Blackmagic Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="42"/>
        <source>Камера Blackmagic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="46"/>
        <source>Выберите камеру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="58"/>
        <source>Отключить камеру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="58"/>
        <source>Повторить подключение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="106"/>
        <source>Прямой эфир SRT</source>
        <translation type="unfinished"></translation>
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
    <name>tavrilo</name>
    <message>
        <location filename="../model/network_input_log.cpp" line="44"/>
        <source>Свой LUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="68"/>
        <source>Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="70"/>
        <source>На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может потребоваться вход. LUT для Apple Log 2 сюда не подходит.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="74"/>
        <source>На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не Apple Log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="79"/>
        <source>На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. Файл Log to Linear 1DLUT не подходит.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="83"/>
        <source>Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl выводит ACES AP0 и для этой проявки не подходит.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="87"/>
        <source>Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из официального пакета.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="91"/>
        <source>Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального пакета.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="95"/>
        <source>Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для Android.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="99"/>
        <source>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют творческий вид.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="131"/>
        <source>Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой LUT».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="32"/>
        <source>Не удалось подключить Blackmagic Camera: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="38"/>
        <source>Камера подключилась, но присылает не видеопоток MPEG-TS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="40"/>
        <source>Камера подключилась, но в её потоке нет видео H.264 или HEVC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="42"/>
        <source>Камера подключилась, но её видео не удаётся декодировать.</source>
        <translation type="unfinished"></translation>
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
        <location filename="../model/app_model.cpp" line="372"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Settings are not being saved: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="397"/>
        <source>Ожидание кадров…</source>
        <translation>Waiting for frames…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="403"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 dropped</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="419"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Load: graphics %1 ms per frame, no frame is held up</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="425"/>
        <source>Кинорежим выключен: Mac сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Cinema mode is off: the Mac is very hot. Turn it on again once it has cooled down.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="427"/>
        <source>Кинорежим ослаблен: Mac перегрет.</source>
        <translation>Cinema mode is reduced: the Mac is hot.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="429"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Low power mode is on: cinema mode drains the battery fast, better turn it off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="437"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>The graphics cannot keep up: %1 ms per frame at %2 fps. Lower the resolution or frame rate, or turn some effects off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="600"/>
        <source>тени</source>
        <translation>shadows</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="601"/>
        <source>света</source>
        <translation>highlights</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="608"/>
        <source>%1 цв.</source>
        <translation>%1 col.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="689"/>
        <source>Камеры не найдены.</source>
        <translation>No cameras found.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="774"/>
        <source>Камера остановилась: %1</source>
        <translation>The camera stopped: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="775"/>
        <source>Камера не запустилась: %1</source>
        <translation>The camera did not start: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="89"/>
        <source>Смотрю на лицо…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="91"/>
        <source>Лицо не найдено: сядьте в кадр и нажмите ещё раз.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="93"/>
        <source>Поворот %1°, приближение %2×</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="115"/>
        <source>Кадр сохранён: %1-*.png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="118"/>
        <source>Кадр не сохранён: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_makeup.cpp" line="102"/>
        <source>Образ не сохранён: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="118"/>
        <source>LUT не установлен. Скачайте его из официального источника и импортируйте .cube.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="159"/>
        <location filename="../model/app_model_network.cpp" line="164"/>
        <location filename="../model/app_model_styles.cpp" line="433"/>
        <location filename="../model/app_model_styles.cpp" line="438"/>
        <source>LUT не импортирован: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="97"/>
        <source>%1 · анализ %2 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="98"/>
        <source>Лицо найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="98"/>
        <source>Лицо не найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="101"/>
        <source> · сегментация: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="103"/>
        <source> · сегментация %1 мс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="165"/>
        <source>Стиль не открылся: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="226"/>
        <source>Файл текстуры этого стиля не найден.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="296"/>
        <location filename="../model/app_model_styles.cpp" line="304"/>
        <source>Стиль не сохранён: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="322"/>
        <source>Не удалось переименовать: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="349"/>
        <source>Не удалось удалить: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="365"/>
        <source>Не удалось импортировать: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="376"/>
        <source>Стиль импортирован, но часть его не взята: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="384"/>
        <location filename="../model/app_model_styles.cpp" line="468"/>
        <source>Не удалось экспортировать: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="38"/>
        <source>Без текстуры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="40"/>
        <source>Плёночное зерно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="42"/>
        <source>Пыль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="44"/>
        <source>Царапины</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="46"/>
        <source>Засветка плёнки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="48"/>
        <source>Свой файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="50"/>
        <source>2K зерно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="52"/>
        <source>Лёгкая пыль · KESTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="54"/>
        <source>Плёночные царапины · KESTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="56"/>
        <source>Волоски и пыль · KESTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="62"/>
        <source>Экран</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="62"/>
        <source>Перекрытие</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="62"/>
        <source>Мягкий свет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="62"/>
        <source>Умножение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="62"/>
        <source>Добавление</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="169"/>
        <location filename="../model/app_model_textures.cpp" line="178"/>
        <source>Для текстуры нужна картинка или видео.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="237"/>
        <source>Картинка не открылась: файла нет или формат не подходит.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="239"/>
        <source>Видео не открылось: файла нет или в нём нет видео.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tavrilo::NetworkCameraControls</name>
    <message>
        <location filename="../model/network_controls.cpp" line="106"/>
        <source>Декодер · %1 бит</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tavrilo::SRTMonitor</name>
    <message>
        <location filename="../model/network_monitor.cpp" line="52"/>
        <source>Выберите Blackmagic Camera.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="54"/>
        <source>Подключаю Blackmagic Camera…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="56"/>
        <source>Ожидаю поток Blackmagic Camera…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="58"/>
        <source>SRT подключён. Ожидаю видеокадры…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="60"/>
        <source>Прямой эфир SRT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="62"/>
        <source>Возвращаю прежний профиль камеры…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="64"/>
        <source>Ошибка SRT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="149"/>
        <source>Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="310"/>
        <source>Соединение с камерой прервано.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="323"/>
        <source>Не удалось открыть приёмник SRT: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="383"/>
        <source>Камера не предоставила управление разрешением: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="502"/>
        <source>Не удалось вернуть прежний профиль камеры: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tavrilo::network</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="40"/>
        <source>Ответ камеры не читается как JSON: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="43"/>
        <source>В ответе камеры нет ожидаемого поля «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="51"/>
        <source>Ответ камеры не является объектом JSON.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicControlError</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="82"/>
        <source>Камера сообщила статус «%1». Откройте настройки эфира на iPhone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="84"/>
        <source>Blackmagic Camera ответила HTTP %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="86"/>
        <source>Камера обнаружена, но её сетевой адрес недоступен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="88"/>
        <source>Разрешите Tavrilo доступ к локальной сети в настройках macOS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="90"/>
        <source>На камере уже запущен эфир. Остановите его, чтобы открыть монитор.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="95"/>
        <source>Операция отменена.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicStreamControl</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="252"/>
        <source>Сертификат камеры не принят: он не тот, что она показала при подключении.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="255"/>
        <source>Камера не ответила за %1 с.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="258"/>
        <source>Нет связи с камерой: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="331"/>
        <source>Камера ответила не «true» и не «false».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
