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
    <name>AdaptStyleBanner</name>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="36"/>
        <source>Адаптировать настройки под вашу камеру и свет?</source>
        <translation>Adapt the settings to your camera and light?</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="42"/>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="47"/>
        <source>Адаптировать</source>
        <translation>Adapt</translation>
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
    <name>AutoCorrectionBlock</name>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="30"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="73"/>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="77"/>
        <source>Вернуть значения, которые были до «Авто»</source>
        <translation>Restore the values from before “Auto”</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="88"/>
        <source>Вернуть баланс белого</source>
        <translation>Restore White Balance</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="90"/>
        <source>Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.</source>
        <translation>Only “Temperature” and “Tint”, as they were before “Auto”. Exposure and tone stay.</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="99"/>
        <source>Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.</source>
        <translation>Corrects the light and colour of the frame once, then spends up to 5 seconds bringing the skin to normal. The values appear in the sliders and can be adjusted.</translation>
    </message>
</context>
<context>
    <name>AutoVariantsRow</name>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Оттенок</source>
        <translation>Tint</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="32"/>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="92"/>
        <source>Скрыть варианты</source>
        <translation>Hide variants</translation>
    </message>
</context>
<context>
    <name>BlackmagicCameraControls</name>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="21"/>
        <source>На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone к Wi-Fi той же локальной сети, что и этот компьютер, и оставьте приложение открытым.</source>
        <translation>On the iPhone, open Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. Under Network Access, turn on HTTP Server. Connect the iPhone to the Wi-Fi of the same local network as this computer and leave the app open.</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="33"/>
        <source>Камера Blackmagic</source>
        <translation>Blackmagic camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Отключить камеру</source>
        <translation>Disconnect Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Повторить подключение</source>
        <translation>Retry Connection</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="69"/>
        <source>Разрешение</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="79"/>
        <source>Частота</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="94"/>
        <source>Разрешение и частота появятся после подключения камеры.</source>
        <translation>Resolution and frame rate appear once the camera is connected.</translation>
    </message>
</context>
<context>
    <name>BlackmagicDiscovery</name>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="305"/>
        <source>Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.</source>
        <translation>The Avahi service is not running: cameras on the local network cannot be seen. Start avahi-daemon.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="309"/>
        <source>Не удалось начать поиск камер в локальной сети.</source>
        <translation>Could not start searching for cameras on the local network.</translation>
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
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами компьютер может не успевать.</source>
        <translation>4K has 4 times the pixels of 1080p. With every effect on, the computer may not keep up.</translation>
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
        <source>Кинорежим нагружает компьютер</source>
        <translation>Cinema mode works the computer hard</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="32"/>
        <source>Обработка кадров и нейросети работают постоянно: процессор занят, компьютер греется, а ноутбук быстрее разряжает батарею и при перегреве может снизить частоту. Изображение не задерживается. Если компьютер перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.</source>
        <translation>Frame processing and the neural networks run constantly: the processor is busy, the computer warms up, and a laptop drains its battery faster and may slow down when it overheats. The picture is not delayed. If the computer overheats, cinema mode is reduced by itself, and turned off if it overheats badly. The very first time it is turned on, the depth and motion blur models take a few seconds to prepare.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="49"/>
        <source>Включить</source>
        <translation>Turn On</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="58"/>
        <source>Включить и больше не спрашивать</source>
        <translation>Turn On and Don&apos;t Ask Again</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="67"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CinemaSection</name>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="32"/>
        <source>Кинорежим</source>
        <translation>Cinema Mode</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="53"/>
        <source>Включить снова</source>
        <translation>Turn On Again</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="62"/>
        <source>Шумоподавление</source>
        <translation>Noise reduction</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="71"/>
        <source>выкл.</source>
        <translation>off</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="93"/>
        <source>Пока ограничено значением %1: при большей силе кожа на движении может смазываться.</source>
        <translation>Limited to %1 for now: at higher strength, skin may smear in motion.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="101"/>
        <source>Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.</source>
        <translation>Removes noise in the shadows and colour blotches; does not delay the frame. Does not smear motion.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="114"/>
        <source>Глубина резкости и бокэ</source>
        <translation>Depth of field and bokeh</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="124"/>
        <source>Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.</source>
        <translation>Bokeh is a beautiful background blur, as from a fast lens: you stay sharp, while lights and glints behind you melt into soft circles. The aperture sets its strength.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="140"/>
        <source>Диафрагма</source>
        <translation>Aperture</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="183"/>
        <source>24 кадра</source>
        <translation>24 fps</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="201"/>
        <source>Затвор</source>
        <translation>Shutter</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="244"/>
        <source>Кинорамки</source>
        <translation>Letterbox</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="251"/>
        <source>Без рамок</source>
        <translation>No bars</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="259"/>
        <source>Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.</source>
        <translation>Black bars above and below, as in cinema. Visible in the window, in OBS and in snapshots.</translation>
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
        <translation>Composition</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="28"/>
        <source>Выровнять и кадрировать</source>
        <translation>Straighten and Crop</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="36"/>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="46"/>
        <source>Авто: следить за лицом</source>
        <translation>Auto: follow the face</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="56"/>
        <source>Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.</source>
        <translation>Puts the eyes right on the upper third, with room above the head. Zooms in up to 1.5×, so it works best with a still camera. Does not change colour.</translation>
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
    <name>Engine</name>
    <message>
        <location filename="../model/engine_texts.cpp" line="18"/>
        <source>Нет устройства для обработки кадров</source>
        <translation>No device to process frames</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="19"/>
        <source>Камера не найдена</source>
        <translation>Camera not found</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="20"/>
        <source>Кинорежим готовится…</source>
        <translation>Cinema mode is getting ready…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="21"/>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="22"/>
        <source>Эта камера не снимает 24 кадра в секунду</source>
        <translation>This camera does not shoot 24 frames per second</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="23"/>
        <source>Размытие движения готовится…</source>
        <translation>Motion blur is getting ready…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="24"/>
        <source>Размытие движения недоступно на этом компьютере</source>
        <translation>Motion blur is not available on this computer</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="25"/>
        <source>Не удалось выделить кадры для размытия движения</source>
        <translation>Could not allocate frames for motion blur</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="26"/>
        <source>Некорректное имя входного LUT</source>
        <translation>Invalid input LUT name</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="27"/>
        <source>Входной LUT не найден</source>
        <translation>Input LUT not found</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="28"/>
        <source>Не удалось загрузить входной LUT</source>
        <translation>Could not load the input LUT</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="29"/>
        <source>не указана</source>
        <translation>not specified</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="30"/>
        <source>PNG не записался</source>
        <translation>The PNG was not written</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="31"/>
        <source>Модель точек лица не найдена в приложении</source>
        <translation>The face points model is missing from the application</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="32"/>
        <source>Модель сегментации не найдена в приложении</source>
        <translation>The segmentation model is missing from the application</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="33"/>
        <source>Модель сегментации человека не найдена в приложении</source>
        <translation>The person segmentation model is missing from the application</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="34"/>
        <source>нет анализа кадра</source>
        <translation>no frame analysis</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="36"/>
        <source>Видео не открылось: файла нет или в нём нет видео.</source>
        <translation>The video did not open: the file is missing or has no video in it.</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="38"/>
        <source>нет кадров с камеры</source>
        <translation>no frames from the camera</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="39"/>
        <source>баланс белого не менял: мало нейтральных цветов</source>
        <translation>white balance left unchanged: too few neutral colours</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="41"/>
        <source>Картинка не открылась</source>
        <translation>The image did not open</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="42"/>
        <source>Нет кадров с камеры</source>
        <translation>No frames from the camera</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="43"/>
        <source>тонирование не найдено</source>
        <translation>no toning found</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="45"/>
        <source>красный</source>
        <translation>red</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="46"/>
        <source>оранжевый</source>
        <translation>orange</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="47"/>
        <source>жёлтый</source>
        <translation>yellow</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="48"/>
        <source>зелёный</source>
        <translation>green</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="49"/>
        <source>бирюзовый</source>
        <translation>aqua</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="50"/>
        <source>синий</source>
        <translation>blue</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="51"/>
        <source>фиолетовый</source>
        <translation>purple</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="52"/>
        <source>пурпурный</source>
        <translation>magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="53"/>
        <source>Холоднее</source>
        <translation>Cooler</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="54"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="55"/>
        <source>Теплее</source>
        <translation>Warmer</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="56"/>
        <source>Зеленее</source>
        <translation>Greener</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="57"/>
        <source>Пурпурнее</source>
        <translation>More magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="64"/>
        <source>%1×%2 · %3 · матрица %4 · кривая %5</source>
        <translation>%1×%2 · %3 · matrix %4 · curve %5</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="65"/>
        <source>Глубина %1 мс · %2 раз в секунду</source>
        <translation>Depth %1 ms · %2 times per second</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="66"/>
        <source>Глубина недоступна: %1</source>
        <translation>Depth unavailable: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="67"/>
        <source>24 кадра без размытия: %1</source>
        <translation>24 fps without blur: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="68"/>
        <source>24 кадра · затвор %1° · размытие сила %2</source>
        <translation>24 fps · shutter %1° · blur strength %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="69"/>
        <source>LUT «%1» не читается: %2</source>
        <translation>LUT “%1” cannot be read: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="70"/>
        <source>LUT «%1» не найден</source>
        <translation>LUT “%1” not found</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="71"/>
        <source>PipeWire недоступен: камера «%1» появится, когда он запустится</source>
        <translation>PipeWire is not available: the “%1” camera will appear once it starts</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="72"/>
        <source>Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «%1» не увидят</source>
        <translation>No v4l2loopback device: programs that read only V4L2 cameras will not see “%1”</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="74"/>
        <source>Устройство %1 не открывается: %2</source>
        <translation>Device %1 cannot be opened: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="75"/>
        <source>Камера V4L2 «%1»: %2</source>
        <translation>V4L2 camera “%1”: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="76"/>
        <source>Устройство %1 не принимает кадры %2×%3 YUYV</source>
        <translation>Device %1 does not accept %2×%3 YUYV frames</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="77"/>
        <source>Устройство %1 перестало принимать кадры: %2</source>
        <translation>Device %1 stopped accepting frames: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="79"/>
        <source>PNG не записался: %1</source>
        <translation>The PNG was not written: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="80"/>
        <source>тон: контраст %1, света %2, тени %3, чёрные %4</source>
        <translation>tone: contrast %1, highlights %2, shadows %3, blacks %4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="81"/>
        <source>насыщенность %1, плотность %2</source>
        <translation>saturation %1, density %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="82"/>
        <source>тонирование: тени %1°/%2, света %3°/%4</source>
        <translation>toning: shadows %1°/%2, highlights %3°/%4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="85"/>
        <source>баланс белого %1 / %2 (оттенок — по коже)</source>
        <translation>white balance %1 / %2 (tint from skin)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="86"/>
        <source>баланс белого %1 / %2</source>
        <translation>white balance %1 / %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="87"/>
        <source>оттенок %1 по коже; температуру не менял: мало нейтральных цветов</source>
        <translation>tint %1 from skin; temperature left unchanged: too few neutral colours</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="88"/>
        <source>экспозиция %1 ст. (по лицу)</source>
        <translation>exposure %1 EV (from face)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="89"/>
        <source>экспозиция %1 ст.</source>
        <translation>exposure %1 EV</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="90"/>
        <source>света %1</source>
        <translation>highlights %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="91"/>
        <source>тени %1</source>
        <translation>shadows %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="92"/>
        <source>контраст %1</source>
        <translation>contrast %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="103"/>
        <source>Авто: %1</source>
        <translation>Auto: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="104"/>
        <source>приглушены: %1</source>
        <translation>muted: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="106"/>
        <source>HSL по референсу: %1</source>
        <translation>HSL matched to reference: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="107"/>
        <source>приглушены (нет в референсе): %1</source>
        <translation>muted (not in reference): %1</translation>
    </message>
    <message>
        <source>NV12 · 8 бит</source>
        <translation>NV12 · 8-bit</translation>
    </message>
    <message>
        <source>NV12 · 8 бит · полный диапазон</source>
        <translation>NV12 · 8-bit · full range</translation>
    </message>
    <message>
        <source>P010 · 10 бит</source>
        <translation>P010 · 10-bit</translation>
    </message>
    <message>
        <source>P010 · 10 бит · полный диапазон</source>
        <translation>P010 · 10-bit · full range</translation>
    </message>
    <message>
        <source>действие не разрешено</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>нельзя переместить на другой диск</source>
        <translation>cannot move to another disk</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок подряд</source>
        <translation>too many symbolic links in a row</translation>
    </message>
    <message>
        <source>устройство или файл заняты</source>
        <translation>device or file busy</translation>
    </message>
    <message>
        <source>файл слишком большой</source>
        <translation>file too big</translation>
    </message>
    <message>
        <source>файл уже есть</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>Картинка не открылась: %1</source>
        <translation>The image did not open: %1</translation>
    </message>
    <message>
        <source>файла нет или формат не подходит.</source>
        <translation>the file is missing or its format is not supported.</translation>
    </message>
</context>
<context>
    <name>FaceTab</name>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Закрыть проверку кожи</source>
        <translation>Close Skin Check</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Проверить кожу</source>
        <translation>Check Skin</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="80"/>
        <source>Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.</source>
        <translation>Shows whether the skin has drifted towards green or red, and suggests how to bring its colour back.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="102"/>
        <source>Убрать акне</source>
        <translation>Remove acne</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="107"/>
        <source>Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.</source>
        <translation>Removes spots, blackheads and excess redness from the skin. Pores stay; lips and eyes are left alone. At high strength, freckles and stubble may vanish, and a red tattoo may fade.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="112"/>
        <source>Прыщи, тёмные точки и покраснения; поры остаются.</source>
        <translation>Spots, blackheads and redness; pores stay.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="125"/>
        <source>Защита кожи</source>
        <translation>Skin protection</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="136"/>
        <source>Переход</source>
        <translation>Transition</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="141"/>
        <source>Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.</source>
        <translation>How smoothly skin protection fades into the hair around the face: 0 is a sharp edge, higher lets the style build up gradually on the hair.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="147"/>
        <source>Показать маску кожи</source>
        <translation>Show skin mask</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="169"/>
        <source>Тон кожи</source>
        <translation>Skin Tone</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="176"/>
        <source>Подтон</source>
        <translation>Undertone</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="181"/>
        <source>Холоднее (розовее) или теплее (желтее) по линии кожи.</source>
        <translation>Cooler (pinker) or warmer (yellower) along the skin line.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="188"/>
        <source>Ровность</source>
        <translation>Evenness</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="193"/>
        <source>Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.</source>
        <translation>Pulls the different shades of the face towards a common one. Lips and eyes keep their own.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="199"/>
        <source>Мы сделали ваш тон кожи ровнее</source>
        <translation>We have evened out your skin tone</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="204"/>
        <source>От баланса</source>
        <translation>Ignore balance</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="209"/>
        <source>Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.</source>
        <translation>How much the skin ignores the frame&apos;s Temperature and Tint: under a strong colour shift it does not turn grey or green.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="214"/>
        <source>Насыщенность</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="219"/>
        <source>То же, что насыщенность в зоне «Кожа».</source>
        <translation>The same as saturation in the “Skin” zone.</translation>
    </message>
</context>
<context>
    <name>FilePanels</name>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>FrameTab</name>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="36"/>
        <source>Видеомонитор</source>
        <translation>Video Monitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="60"/>
        <source>До / после</source>
        <translation>Before / after</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="79"/>
        <source>Сохранить кадр</source>
        <translation>Save Frame</translation>
    </message>
</context>
<context>
    <name>GuideBanner</name>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="18"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="21"/>
        <source>Проверить кожу</source>
        <translation>Check Skin</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="24"/>
        <source>Открыть проверку</source>
        <translation>Open Skin Check</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="27"/>
        <source>Сохранить стиль</source>
        <translation>Save Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="69"/>
        <source>Шаг %1 из %2</source>
        <translation>Step %1 of %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="90"/>
        <source>Понятно</source>
        <translation>Got It</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="101"/>
        <source>Скрыть подсказки. Вернуть их можно в меню «Справка».</source>
        <translation>Hide the tips. You can bring them back from the Help menu.</translation>
    </message>
</context>
<context>
    <name>InputLogControls</name>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="21"/>
        <source>Проявка Log</source>
        <translation>Log Conversion</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="28"/>
        <source>Профиль Log</source>
        <translation>Log profile</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="54"/>
        <source>Входной LUT</source>
        <translation>Input LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="59"/>
        <source>Без входного LUT</source>
        <translation>No input LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="81"/>
        <source>Выход LUT</source>
        <translation>LUT output</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="86"/>
        <source>Rec.709 · 2.4</source>
        <translation>Rec.709 · 2.4</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="86"/>
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="108"/>
        <source>Официальный источник</source>
        <translation>Official source</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="116"/>
        <source>Скачать пакет LUT</source>
        <translation>Download LUT Pack</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="126"/>
        <source>Импорт входного LUT…</source>
        <translation>Import Input LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>Импорт входного LUT</source>
        <translation>Import Input LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="138"/>
        <source>Использовать LUT стиля</source>
        <translation>Use Style LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="144"/>
        <source>Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».</source>
        <translation>The conversion is applied before grading and is saved separately from the style. Choose the same Log and colour gamut as the source. For ready-made Rec.709, use the “Blackmagic Camera — Rec.709” source.</translation>
    </message>
</context>
<context>
    <name>LutSection</name>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>Импорт LUT</source>
        <translation>Import LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="36"/>
        <source>LUT</source>
        <translation>LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="50"/>
        <source>Импорт LUT…</source>
        <translation>Import LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="84"/>
        <location filename="../gui/qml/LutSection.qml" line="85"/>
        <source>Убрать LUT</source>
        <translation>Remove LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="94"/>
        <source>Этот LUT уже применяется на входе камеры.</source>
        <translation>This LUT is already applied at the camera input.</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="104"/>
        <source>Сила</source>
        <translation>Strength</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="129"/>
        <source>Экспортировать вид в LUT…</source>
        <translation>Export Look as LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="132"/>
        <source>Сохраняет вид в файл .cube, который другая программа кладёт поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.</source>
        <translation>Saves the look as a .cube file that another program lays over its picture. Only colour goes into a LUT: vignette, glow, grain, skin and makeup depend on the place in the frame and on the face, so they cannot be written into the table.</translation>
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
        <location filename="../gui/qml/Main.qml" line="96"/>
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
        <location filename="../gui/qml/Main.qml" line="301"/>
        <source>Сохранить как стиль</source>
        <translation>Save as Style</translation>
    </message>
</context>
<context>
    <name>MakeupLooksSection</name>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="28"/>
        <source>Естественный</source>
        <translation>Natural</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="30"/>
        <source>Дневной</source>
        <translation>Daytime</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="32"/>
        <source>Вечерний</source>
        <translation>Evening</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="34"/>
        <source>Стрелки</source>
        <translation>Winged liner</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="36"/>
        <source>Красные губы</source>
        <translation>Red lips</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="69"/>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="77"/>
        <source>Образы</source>
        <translation>Looks</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="111"/>
        <source>Мои образы</source>
        <translation>My Looks</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="140"/>
        <source>Переименовать…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="148"/>
        <source>Удалить…</source>
        <translation>Delete…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="160"/>
        <source>Удалить образ</source>
        <translation>Delete Look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="174"/>
        <source>Сохранить как образ…</source>
        <translation>Save as Look…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="184"/>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="186"/>
        <source>Вернуть значения, которые были до образа</source>
        <translation>Restore the values from before the look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="195"/>
        <source>Образ один раз записывает значения в ползунки ниже, дальше всё можно править.</source>
        <translation>A look writes its values into the sliders below once; after that, everything can be adjusted.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="216"/>
        <source>Сохранить как образ</source>
        <translation>Save as Look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="226"/>
        <source>Переименовать образ</source>
        <translation>Rename Look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="236"/>
        <source>Удалить образ «%1»?</source>
        <translation>Delete the look “%1”?</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="263"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="274"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MakeupTab</name>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="54"/>
        <source>В этом разделе что-то включено</source>
        <translation>Something is on in this section</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="118"/>
        <source>Макияж</source>
        <translation>Makeup</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="122"/>
        <source>Макияж рисуется в сам кадр и попадает в OBS.</source>
        <translation>Makeup is drawn into the frame itself and goes to OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="145"/>
        <source>Губы</source>
        <translation>Lips</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="162"/>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="163"/>
        <source>Цвет губ</source>
        <translation>Lip colour</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="169"/>
        <location filename="../gui/qml/MakeupTab.qml" line="270"/>
        <location filename="../gui/qml/MakeupTab.qml" line="304"/>
        <source>Сила</source>
        <translation>Strength</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="173"/>
        <source>Цвет ложится на оттенок губ, а блики и складки остаются.</source>
        <translation>The colour goes over the lips&apos; own shade, while highlights and creases remain.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="178"/>
        <source>Растушёвка</source>
        <translation>Feather</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="182"/>
        <source>Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.</source>
        <translation>How soft the edge of the lips is: 0 is a crisp outline, higher lets the colour fade smoothly towards the edge.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="189"/>
        <source>Глаза</source>
        <translation>Eyes</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="206"/>
        <source>Подводка</source>
        <translation>Eyeliner</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="209"/>
        <source>Линия по корням ресниц; на глаз не заходит.</source>
        <translation>A line along the lash roots; stays off the eye.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="214"/>
        <source>Длина</source>
        <translation>Length</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="218"/>
        <source>Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».</source>
        <translation>The eyeliner continues past the corner of the eye and tapers to a sharp tip. It is drawn at the eyeliner&apos;s strength: raise “Eyeliner” first.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="223"/>
        <source>Подъём</source>
        <translation>Lift</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="228"/>
        <source>0 — кончик идёт по продолжению века, 100 — к концу брови.</source>
        <translation>0: the tip follows the line of the lid; 100: it points to the end of the brow.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="233"/>
        <source>Ширина</source>
        <translation>Width</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="238"/>
        <source>Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.</source>
        <translation>The thickness where the wing leaves the lid; the eyeliner at the outer corner thickens with it.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="243"/>
        <source>Ресницы</source>
        <translation>Lashes</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="246"/>
        <source>Свои ресницы становятся гуще; кожа вокруг не темнеет.</source>
        <translation>Your own lashes get thicker; the skin around them does not darken.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="253"/>
        <source>Брови</source>
        <translation>Brows</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="273"/>
        <source>Брови гуще; кожа вокруг не темнеет.</source>
        <translation>Thicker brows; the skin around them does not darken.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="280"/>
        <source>Лицо</source>
        <translation>Face</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="297"/>
        <source>Румяна</source>
        <translation>Blush</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="298"/>
        <source>Цвет румян</source>
        <translation>Blush colour</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="307"/>
        <source>Лёгкий цвет на скулах.</source>
        <translation>A light colour on the cheekbones.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="312"/>
        <source>Контуринг</source>
        <translation>Contour</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="315"/>
        <source>Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.</source>
        <translation>Soft shadows under the cheekbones, along the jaw, at the temples and down the sides of the nose: the face looks slimmer, and the background does not change.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="333"/>
        <source>Показать точки лица</source>
        <translation>Show face points</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="335"/>
        <source>Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.</source>
        <translation>The points the makeup is placed by: shows whether they stay on the face in motion. Window only.</translation>
    </message>
    <message>
        <source>Стрелка</source>
        <translation>Wing</translation>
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
    <name>NetworkCameraPicker</name>
    <message>
        <location filename="../gui/qml/NetworkCameraPicker.qml" line="16"/>
        <source>Выберите камеру</source>
        <translation>Choose a camera</translation>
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
    <name>ReferenceSection</name>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Выберите картинку, стиль которой нужно перенести</source>
        <translation>Choose an image to take the style from</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Картинки (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</source>
        <translation>Images (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="35"/>
        <location filename="../gui/qml/ReferenceSection.qml" line="48"/>
        <source>Стиль с картинки…</source>
        <translation>Style from Image…</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="57"/>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="85"/>
        <source>Сила</source>
        <translation>Strength</translation>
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
    <message>
        <source>Скрыть сообщение</source>
        <translation>Hide message</translation>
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
        <translation>Skin hue: normal</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в жёлтый и зелёный</source>
        <translation>towards yellow and green</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в пурпурный и красный</source>
        <translation>towards magenta and red</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="23"/>
        <source>Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)</source>
        <translation>Skin hue: drifting %1 by %2° (%3° on the vectorscope)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>как снято</source>
        <translation>as shot</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>%1% к снятому</source>
        <translation>%1% from the original</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="30"/>
        <source>Насыщенность кожи: %1</source>
        <translation>Skin saturation: %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»</source>
        <translation>skin is more saturated than the original: check “Temperature” and “Saturation”</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»</source>
        <translation>skin is paler than the original: check “Saturation” and “Density”</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="32"/>
        <source>Насыщенность кожи: %1 — %2</source>
        <translation>Skin saturation: %1 — %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к пурпурному</source>
        <translation>Towards magenta</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к зелёному</source>
        <translation>Towards green</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Исправит цвет кожи</source>
        <translation>Fixes skin colour</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Шаг к норме</source>
        <translation>A step towards normal</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок кожи (зона «Кожа»)</source>
        <translation>Skin tint (“Skin” zone)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок</source>
        <translation>Tint</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="97"/>
        <source>Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.</source>
        <translation>Green skin is normal, yellow is a noticeable cast, red is a strong cast or overexposure. Shown only here; does not reach OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="108"/>
        <source>Вектороскоп</source>
        <translation>Vectorscope</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="126"/>
        <source>Увеличить середину: цвета веб-камеры обычно неяркие</source>
        <translation>Enlarge the centre: webcam colours are usually muted</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="134"/>
        <source>Лицо не найдено</source>
        <translation>No face found</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="155"/>
        <source>Пересвет на лице: %1%</source>
        <translation>Overexposure on the face: %1%</translation>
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
    <name>StandardStyle</name>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Стандартный</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Кино 303</source>
        <translation>Cinema 303</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино 303+макияж</source>
        <translation>Cinema 303+makeup</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино Мягкий</source>
        <translation>Cinema Soft</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="34"/>
        <source>Белая кожа</source>
        <translation>Fair Skin</translation>
    </message>
</context>
<context>
    <name>StyleLibrary</name>
    <message>
        <source>Без названия</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Файл не является стилем</source>
        <translation>The file is not a style</translation>
    </message>
    <message>
        <source>Это не 3D LUT в формате .cube: %1</source>
        <translation>This is not a 3D LUT in .cube format: %1</translation>
    </message>
</context>
<context>
    <name>StylesTab</name>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <source>Импорт стиля</source>
        <translation>Import Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Стили (*.json)</source>
        <translation>Styles (*.json)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Экспорт стиля</source>
        <translation>Export Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>Экспорт в LUT</source>
        <translation>Export to LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="113"/>
        <source>Стили</source>
        <translation>Styles</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="127"/>
        <source>Импорт…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="140"/>
        <source>Только избранное</source>
        <translation>Favourites only</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="153"/>
        <source>В избранном пока ничего нет: отметьте стиль звёздочкой.</source>
        <translation>No favourites yet: mark a style with a star.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="163"/>
        <source>Выключить стиль</source>
        <translation>Turn Style Off</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="166"/>
        <source>Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.</source>
        <translation>Restore the values from before the style, including makeup, bokeh and texture. Edits made on top of the style will be lost.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="174"/>
        <location filename="../gui/qml/StylesTab.qml" line="321"/>
        <source>Избранное</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="178"/>
        <source>Стандартные</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="182"/>
        <location filename="../gui/qml/StylesTab.qml" line="340"/>
        <source>Мои стили</source>
        <translation>My Styles</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="241"/>
        <source>Нажмите ещё раз, чтобы выключить стиль</source>
        <translation>Click again to turn the style off</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="350"/>
        <source>Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».</source>
        <translation>No styles of your own yet: set up the frame and click “Save Style…”.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="369"/>
        <source>Сохранить стиль…</source>
        <translation>Save Style…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="372"/>
        <source>Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.</source>
        <translation>A style stores colour, zones and skin protection, makeup, bokeh, noise reduction and texture. Exposure and white balance stay camera settings.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="382"/>
        <source>Сбросить стиль</source>
        <translation>Reset Style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="420"/>
        <source>Переименовать…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="431"/>
        <source>Экспортировать…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="437"/>
        <source>Экспортировать в LUT…</source>
        <translation>Export to LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="448"/>
        <source>Удалить…</source>
        <translation>Delete…</translation>
    </message>
</context>
<context>
    <name>TextureSection</name>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>Убрать из избранного</source>
        <translation>Remove from Favourites</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>В избранное</source>
        <translation>Add to Favourites</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="110"/>
        <source>%1 — файл не найден</source>
        <translation>%1 — file not found</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="113"/>
        <source>Нажмите ещё раз, чтобы выключить текстуру</source>
        <translation>Click again to turn the texture off</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="125"/>
        <source>Убрать из списка. Сам файл останется на месте.</source>
        <translation>Remove from the list. The file itself stays where it is.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="146"/>
        <source>Текстуры</source>
        <translation>Textures</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="154"/>
        <source>Только избранное</source>
        <translation>Favourites only</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="164"/>
        <source>Стандартные</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="179"/>
        <source>Без текстуры</source>
        <translation>No texture</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="193"/>
        <source>Мои текстуры</source>
        <translation>My Textures</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="218"/>
        <source>В избранном пока ничего нет: отметьте текстуру звёздочкой.</source>
        <translation>No favourites yet: mark a texture with a star.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="228"/>
        <source>Сейчас включена своя текстура стиля</source>
        <translation>The style&apos;s own texture is on now</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="241"/>
        <source>Добавить файл…</source>
        <translation>Add File…</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="243"/>
        <source>Выберите картинку или видео для наложения</source>
        <translation>Choose an image or video to overlay</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="270"/>
        <source>Наложение</source>
        <translation>Blend</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="288"/>
        <source>Интенсивность</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="291"/>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="345"/>
        <source>Зациклить видео</source>
        <translation>Loop video</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="356"/>
        <source>Запустить с начала</source>
        <translation>Play from Start</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="364"/>
        <source>Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.</source>
        <translation>Your own image or video lies over the frame like film: choose a file or drag it into the window. Grain from the “Grain” tool goes over the texture.</translation>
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
    <name>VideoFileSide</name>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Открыть видео</source>
        <translation>Open Video</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Видео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</source>
        <translation>Videos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="43"/>
        <source>Открыть видео…</source>
        <translation>Open Video…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="52"/>
        <source>Открываю видео…</source>
        <translation>Opening video…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="114"/>
        <source>Перетащите сюда видеофайл</source>
        <translation>Drop a video file here</translation>
    </message>
</context>
<context>
    <name>VideoMonitorFormat</name>
    <message>
        <source>%1 бит</source>
        <translation>%1-bit</translation>
    </message>
</context>
<context>
    <name>VideoMonitorWindow</name>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="16"/>
        <source>Видеомонитор</source>
        <translation>Video Monitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="53"/>
        <source>Источник видео</source>
        <translation>Video source</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="60"/>
        <source>Blackmagic Camera · SRT</source>
        <translation>Blackmagic Camera · SRT</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="68"/>
        <source>Видеофайл</source>
        <translation>Video File</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="107"/>
        <source>Blackmagic Camera</source>
        <translation>Blackmagic Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="113"/>
        <source>Камера Blackmagic</source>
        <translation>Blackmagic camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Отключить камеру</source>
        <translation>Disconnect Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Повторить подключение</source>
        <translation>Retry Connection</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="177"/>
        <source>Прямой эфир SRT</source>
        <translation>SRT live stream</translation>
    </message>
</context>
<context>
    <name>VideoPlaybackView</name>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="58"/>
        <source>Кадр назад</source>
        <translation>Previous frame</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Воспроизвести</source>
        <translation>Play</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="70"/>
        <source>Кадр вперёд</source>
        <translation>Next frame</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="85"/>
        <source>Позиция</source>
        <translation>Position</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Выйти из полноэкранного режима</source>
        <translation>Exit full screen</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Во весь экран</source>
        <translation>Full screen</translation>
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
        <translation>Custom LUT</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="68"/>
        <source>Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.</source>
        <translation>Choose a 3D LUT from your camera&apos;s Log to Rec.709 and set its output gamma.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="70"/>
        <source>На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может потребоваться вход. LUT для Apple Log 2 сюда не подходит.</source>
        <translation>Download the Apple Log Profile from Apple Developer and import the Apple Log → Rec.709 LUT. Signing in may be required. A LUT for Apple Log 2 does not fit here.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="74"/>
        <source>На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не Apple Log.</source>
        <translation>Download the Apple Log 2 Profile from Apple Developer and import the Apple Log 2 → Rec.709 LUT with the matching input colour gamut. Signing in may be required. This is a separate profile, not Apple Log.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="79"/>
        <source>На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. Файл Log to Linear 1DLUT не подходит.</source>
        <translation>On Samsung Developer, choose Samsung Log to Rec709 3DLUT_v1.0.cube. Signing in may be required. The Log to Linear 1DLUT file does not fit.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="83"/>
        <source>Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl выводит ACES AP0 и для этой проявки не подходит.</source>
        <translation>Unpack the official Xiaomi pack and choose Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl outputs ACES AP0 and does not fit this conversion.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="87"/>
        <source>Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из официального пакета.</source>
        <translation>For 8-bit Log V2 in Filmic Pro 6.16.2 and later on iOS and Android: FiLMiC_deLog_V2b.cube from the official pack.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="91"/>
        <source>Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального пакета.</source>
        <translation>For Log V2 in Filmic Pro 6.16.1 and earlier on iOS: FiLMiC_deLog_V2_legacy.cube from the official pack.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="95"/>
        <source>Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для Android.</source>
        <translation>For 10-bit Log V3 on iOS: FiLMiC_deLog_V3.cube. The official pack has no deLOG V3 for Android.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="99"/>
        <source>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют творческий вид.</source>
        <translation>For ProRes Log V3+ on iOS: FiLMiC_deLogV3Plus_Neutral.cube. The Muted and Vibrant variants add a creative look.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="131"/>
        <source>Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой LUT».</source>
        <translation>For this profile, choose the file %1 from the official pack. For another LUT, choose “Custom LUT”.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="32"/>
        <source>Не удалось подключить Blackmagic Camera: %1</source>
        <translation>Could not connect Blackmagic Camera: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="38"/>
        <source>Камера подключилась, но присылает не видеопоток MPEG-TS.</source>
        <translation>The camera connected but is not sending an MPEG-TS video stream.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="40"/>
        <source>Камера подключилась, но в её потоке нет видео H.264 или HEVC.</source>
        <translation>The camera connected but its stream has no H.264 or HEVC video.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="42"/>
        <source>Камера подключилась, но её видео не удаётся декодировать.</source>
        <translation>The camera connected but its video cannot be decoded.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="237"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Could not start processing: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="244"/>
        <source>Нет доступа к камере: у пользователя нет прав на устройства /dev/video*. Добавьте его в группу «video» и войдите в систему заново.</source>
        <translation>No access to the camera: the user has no permission on the /dev/video* devices. Add the user to the “video” group and log in again.</translation>
    </message>
    <message>
        <source>Проблема с настройками: %1</source>
        <translation>Problem with the settings: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="373"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Settings are not being saved: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="398"/>
        <source>Ожидание кадров…</source>
        <translation>Waiting for frames…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 dropped · %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4 · готовятся ядра для %5</source>
        <translation>%1 · %2 fps · CPU %3 ms · %4 dropped · preparing the kernels for %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · CPU %3 ms · %4 dropped</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Load: graphics %1 ms per frame, no frame is held up</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: процессор %1 мс на кадр, кадр не задерживается</source>
        <translation>Load: processor %1 ms per frame, no frame is held up</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Cinema mode is off: the computer is very hot. Turn it on again once it has cooled down.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="428"/>
        <source>Кинорежим ослаблен: компьютер перегрет.</source>
        <translation>Cinema mode is reduced: the computer is hot.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="430"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Low power mode is on: cinema mode drains the battery fast, better turn it off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="433"/>
        <source>Видеокарта не используется (%1): кадры считает процессор.</source>
        <translation>The graphics card is not used (%1): the processor computes the frames.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1=«%2» не называет устройство (auto, cpu или vulkan): выбрано auto.</source>
        <translation>%1=“%2” names no device (auto, cpu or vulkan): auto is used.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>TAVRILO_VULKAN_VALIDATION=«%1» — не значение переключателя (1, true, 0 или false): проверка Vulkan выключена.</source>
        <translation>TAVRILO_VULKAN_VALIDATION=“%1” is not a switch value (1, true, 0 or false): Vulkan validation is off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>Проверка Vulkan не включена: слой проверки не установлен (пакет vulkan-validationlayers).</source>
        <translation>Vulkan validation is not on: the validation layer is not installed (package vulkan-validationlayers).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>The graphics cannot keep up: %1 ms per frame at %2 fps. Lower the resolution or frame rate, or turn some effects off.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Процессор не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>The processor cannot keep up: %1 ms per frame at %2 fps. Lower the resolution or frame rate, or turn some effects off.</translation>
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
        <location filename="../model/app_model_frame.cpp" line="90"/>
        <source>Смотрю на лицо…</source>
        <translation>Looking at the face…</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="92"/>
        <source>Лицо не найдено: сядьте в кадр и нажмите ещё раз.</source>
        <translation>No face found: sit in the frame and click again.</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="94"/>
        <source>Поворот %1°, приближение %2×</source>
        <translation>Rotation %1°, zoom %2×</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="116"/>
        <source>Кадр сохранён: %1-*.png</source>
        <translation>Frame saved: %1-*.png</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="119"/>
        <source>Кадр не сохранён: %1</source>
        <translation>Frame not saved: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_makeup.cpp" line="102"/>
        <source>Образ не сохранён: %1</source>
        <translation>Look not saved: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="119"/>
        <source>LUT не установлен. Скачайте его из официального источника и импортируйте .cube.</source>
        <translation>The LUT is not installed. Download it from the official source and import the .cube.</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="170"/>
        <location filename="../model/app_model_network.cpp" line="175"/>
        <location filename="../model/app_model_styles.cpp" line="451"/>
        <location filename="../model/app_model_styles.cpp" line="456"/>
        <source>LUT не импортирован: %1</source>
        <translation>LUT not imported: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="99"/>
        <source>%1 · анализ %2 мс</source>
        <translation>%1 · analysis %2 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо найдено</source>
        <translation>Face found</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо не найдено</source>
        <translation>No face found</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="103"/>
        <source> · сегментация: </source>
        <translation> · segmentation: </translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="95"/>
        <source> · карта кожи — по силуэту человека</source>
        <translation> · skin map from the person’s silhouette</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="105"/>
        <source> · сегментация %1 мс</source>
        <translation> · segmentation %1 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="176"/>
        <source>Стиль не открылся: %1</source>
        <translation>The style did not open: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="239"/>
        <source>Файл текстуры этого стиля не найден.</source>
        <translation>This style&apos;s texture file was not found.</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="313"/>
        <location filename="../model/app_model_styles.cpp" line="321"/>
        <source>Стиль не сохранён: %1</source>
        <translation>Style not saved: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="340"/>
        <source>Не удалось переименовать: %1</source>
        <translation>Could not rename: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="367"/>
        <source>Не удалось удалить: %1</source>
        <translation>Could not delete: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="383"/>
        <source>Не удалось импортировать: %1</source>
        <translation>Could not import: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="394"/>
        <source>Стиль импортирован, но часть его не взята: %1</source>
        <translation>Style imported, but part of it was left out: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="402"/>
        <location filename="../model/app_model_styles.cpp" line="486"/>
        <source>Не удалось экспортировать: %1</source>
        <translation>Could not export: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="39"/>
        <source>Без текстуры</source>
        <translation>No texture</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="41"/>
        <source>Плёночное зерно</source>
        <translation>Film grain</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="43"/>
        <source>Пыль</source>
        <translation>Dust</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="45"/>
        <source>Царапины</source>
        <translation>Scratches</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="47"/>
        <source>Засветка плёнки</source>
        <translation>Light leak</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="49"/>
        <source>Свой файл</source>
        <translation>Custom file</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="51"/>
        <source>2K зерно</source>
        <translation>2K grain</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="53"/>
        <source>Лёгкая пыль · KESTAN</source>
        <translation>Light dust · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="55"/>
        <source>Плёночные царапины · KESTAN</source>
        <translation>Film scratches · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="57"/>
        <source>Волоски и пыль · KESTAN</source>
        <translation>Hairs and dust · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Экран</source>
        <translation>Screen</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Перекрытие</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Мягкий свет</source>
        <translation>Soft light</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Умножение</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Добавление</source>
        <translation>Add</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="172"/>
        <location filename="../model/app_model_textures.cpp" line="193"/>
        <source>Для текстуры нужна картинка или видео.</source>
        <translation>A texture needs an image or video.</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="187"/>
        <source>Картинки и видео</source>
        <translation>Images and videos</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="16"/>
        <source>Нажмите «Авто»: кадр выправится сам.</source>
        <translation>Press “Auto”: the picture corrects itself.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="18"/>
        <source>Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии.</source>
        <translation>Turn on the skin check and look at the vectorscope: the skin should lie along the line.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="20"/>
        <source>Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока кожа не станет зелёной в проверке.</source>
        <translation>If there is a hint, press “Towards green” or “Towards magenta” until the skin turns green in the check.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="23"/>
        <source>Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.</source>
        <translation>Like it? Save the style to come back to it with one click.</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="11"/>
        <source>Нагрузка: точки лица %1 мс на кадр — процессор; кадр ждёт их не дольше 20 мс</source>
        <translation>Load: face points %1 ms per frame on the processor; a frame waits for them at most 20 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="22"/>
        <source>MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · дрожание век и бровей %4 px (без сглаживания %5 px)</source>
        <translation>MediaPipe %1 fps, %2 ms per frame (model %3 ms) · lid and brow jitter %4 px (unsmoothed %5 px)</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="30"/>
        <source>Лицо не найдено · %1 кадр/с</source>
        <translation>No face found · %1 fps</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="83"/>
        <source>Авто: анализ кадров…</source>
        <translation>Auto: analysing frames…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="120"/>
        <source>Подстраиваю кожу…</source>
        <translation>Adjusting skin…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="142"/>
        <source>За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на вкладке «Лицо».</source>
        <translation>The skin did not reach normal in 5 seconds: the values are kept; check it on the “Face” tab.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожу довёл до нормы.</source>
        <translation>Skin brought to normal.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожа в норме, не менял.</source>
        <translation>Skin is normal; left unchanged.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="194"/>
        <source>Лицо не найдено: кожу не правил.</source>
        <translation>No face found: skin left unchanged.</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="53"/>
        <source>Анализ референса и кадров…</source>
        <translation>Analysing the reference and frames…</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="79"/>
        <source>Перенос не удался</source>
        <translation>Style transfer failed</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="937"/>
        <source>Не удалось запустить настройку OBS: %1</source>
        <translation>Could not start the OBS set-up: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="947"/>
        <source>Настройка OBS не закончилась за %1 с и остановлена.</source>
        <translation>The OBS set-up did not finish within %1 s and was stopped.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="950"/>
        <source>OBS настроен.</source>
        <translation>OBS is set up.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="952"/>
        <source>Настройка OBS не удалась (код %1).</source>
        <translation>The OBS set-up failed (code %1).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="954"/>
        <source>Настраиваю OBS…</source>
        <translation>Setting up OBS…</translation>
    </message>
    <message>
        <source>Файл сохранён: %1</source>
        <translation>File saved: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::NetworkCameraControls</name>
    <message>
        <location filename="../model/network_controls.cpp" line="106"/>
        <source>Декодер · %1 бит</source>
        <translation>Decoder · %1-bit</translation>
    </message>
</context>
<context>
    <name>tavrilo::SRTMonitor</name>
    <message>
        <location filename="../model/network_monitor.cpp" line="52"/>
        <source>Выберите Blackmagic Camera.</source>
        <translation>Choose Blackmagic Camera.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="54"/>
        <source>Подключаю Blackmagic Camera…</source>
        <translation>Connecting to Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="56"/>
        <source>Ожидаю поток Blackmagic Camera…</source>
        <translation>Waiting for the Blackmagic Camera stream…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="58"/>
        <source>SRT подключён. Ожидаю видеокадры…</source>
        <translation>SRT connected. Waiting for video frames…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="60"/>
        <source>Прямой эфир SRT</source>
        <translation>SRT live stream</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="62"/>
        <source>Возвращаю прежний профиль камеры…</source>
        <translation>Restoring the previous camera profile…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="64"/>
        <source>Ошибка SRT</source>
        <translation>SRT error</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="149"/>
        <source>Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.</source>
        <translation>Looking for Blackmagic Camera on the local network. Open the app on the iPhone and turn on HTTP Server.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="155"/>
        <source>Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на iPhone, HTTP Server включён, а телефон и этот компьютер в одной сети.</source>
        <translation>No Blackmagic Camera answered. Check that the app is open on the iPhone, HTTP Server is on, and the phone and this computer are on the same network.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="310"/>
        <source>Соединение с камерой прервано.</source>
        <translation>The connection to the camera was lost.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="323"/>
        <source>Не удалось открыть приёмник SRT: %1</source>
        <translation>Could not open the SRT receiver: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="383"/>
        <source>Камера не предоставила управление разрешением: %1</source>
        <translation>The camera does not offer resolution control: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="502"/>
        <source>Не удалось вернуть прежний профиль камеры: %1</source>
        <translation>Could not restore the previous camera profile: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::VideoMonitor</name>
    <message>
        <location filename="../model/video_monitor.cpp" line="100"/>
        <source>Не удалось воспроизвести видео. Проверьте файл и его кодек.</source>
        <translation>Could not play the video. Check the file and its codec.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="40"/>
        <source>Ответ камеры не читается как JSON: %1</source>
        <translation>The camera&apos;s response cannot be read as JSON: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="43"/>
        <source>В ответе камеры нет ожидаемого поля «%1».</source>
        <translation>The camera&apos;s response lacks the expected field “%1”.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="51"/>
        <source>Ответ камеры не является объектом JSON.</source>
        <translation>The camera&apos;s response is not a JSON object.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicControlError</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="82"/>
        <source>Камера сообщила статус «%1». Откройте настройки эфира на iPhone.</source>
        <translation>The camera reported the status “%1”. Open the streaming settings on the iPhone.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="84"/>
        <source>Blackmagic Camera ответила HTTP %1.</source>
        <translation>Blackmagic Camera answered HTTP %1.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="86"/>
        <source>Камера обнаружена, но её сетевой адрес недоступен.</source>
        <translation>The camera was found, but its network address cannot be reached.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="88"/>
        <source>Нет доступа к локальной сети: разрешите Tavrilo связь с камерой в настройках брандмауэра.</source>
        <translation>No access to the local network: allow Tavrilo to reach the camera in the firewall settings.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="90"/>
        <source>На камере уже запущен эфир. Остановите его, чтобы открыть монитор.</source>
        <translation>A stream is already running on the camera. Stop it to open the monitor.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="95"/>
        <source>Операция отменена.</source>
        <translation>Operation cancelled.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicStreamControl</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="258"/>
        <source>Сертификат камеры не принят: он не тот, что она показала при подключении.</source>
        <translation>The camera&apos;s certificate was rejected: it is not the one it showed when connecting.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="261"/>
        <source>Камера не ответила за %1 с.</source>
        <translation>The camera did not answer within %1 s.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="255"/>
        <source>Ответ камеры не читается как HTTP.</source>
        <translation>The camera&apos;s response cannot be read as HTTP.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="264"/>
        <source>Нет связи с камерой: %1</source>
        <translation>No connection to the camera: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="337"/>
        <source>Камера ответила не «true» и не «false».</source>
        <translation>The camera answered neither “true” nor “false”.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="278"/>
        <source>Ответ камеры больше %1 МБ, так камера не отвечает: чтение прервано.</source>
        <translation>The camera&apos;s answer is larger than %1 MB, which no camera sends: reading stopped.</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Could not create a temporary file for “%1”: %2.</source>
        <translation>Could not create a temporary file for “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2.</source>
        <translation>Could not create the folder “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash folder “%1”: %2.</source>
        <translation>Could not create the Trash folder “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash record “%1”: %2.</source>
        <translation>Could not create the Trash record “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not write the Trash record “%1”: %2.</source>
        <translation>Could not write the Trash record “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not move to the Trash “%1”: %2.</source>
        <translation>Could not move “%1” to the Trash: %2.</translation>
    </message>
    <message>
        <source>Could not create “%1”: %2.</source>
        <translation>Could not create “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>Could not open “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>Could not read “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2.</source>
        <translation>Could not write “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not replace “%1”: %2.</source>
        <translation>Could not replace “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not copy to a file without a name.</source>
        <translation>Cannot copy to a file without a name.</translation>
    </message>
    <message>
        <source>Could not write a file without a name.</source>
        <translation>Cannot write a file without a name.</translation>
    </message>
    <message>
        <source>Could not create a file without a name.</source>
        <translation>Cannot create a file without a name.</translation>
    </message>
    <message>
        <source>Could not create a folder without a name.</source>
        <translation>Cannot create a folder without a name.</translation>
    </message>
    <message>
        <source>Could not move an item without a name to the Trash.</source>
        <translation>Cannot move an item without a name to the Trash.</translation>
    </message>
    <message>
        <source>Could not find the home folder for the Trash.</source>
        <translation>Could not find the home folder for the Trash.</translation>
    </message>
    <message>
        <source>Could not move “%1” to the Trash: it lies on another file system.</source>
        <translation>Could not move “%1” to the Trash: it lies on another file system.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>“%1” is not a regular file and was not read.</source>
        <translation>“%1” is not a regular file and was not read.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 and was not read.</source>
        <translation>“%1” is larger than %2 and was not read.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text.</source>
        <translation>“%1” is not UTF-8 text.</translation>
    </message>
    <message>
        <source>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</source>
        <translation>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</translation>
    </message>
    <message>
        <source>no LUT_3D_SIZE: not a 3D .cube</source>
        <translation>no LUT_3D_SIZE: not a 3D .cube</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE %1 needs %2 values, the file has %3</source>
        <translation>LUT_3D_SIZE %1 needs %2 values, the file has %3</translation>
    </message>
    <message>
        <source>DOMAIN_MAX must be above DOMAIN_MIN</source>
        <translation>DOMAIN_MAX must be above DOMAIN_MIN</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE must be a whole number from 2 to 65</source>
        <translation>LUT_3D_SIZE must be a whole number from 2 to 65</translation>
    </message>
    <message>
        <source>DOMAIN_MIN needs three numbers</source>
        <translation>DOMAIN_MIN needs three numbers</translation>
    </message>
    <message>
        <source>DOMAIN_MAX needs three numbers</source>
        <translation>DOMAIN_MAX needs three numbers</translation>
    </message>
    <message>
        <source>expected three numbers</source>
        <translation>expected three numbers</translation>
    </message>
    <message>
        <source>values before LUT_3D_SIZE</source>
        <translation>values before LUT_3D_SIZE</translation>
    </message>
    <message>
        <source>more values than LUT_3D_SIZE³</source>
        <translation>more values than LUT_3D_SIZE³</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>not valid JSON</source>
        <translation>not valid JSON</translation>
    </message>
    <message>
        <source>a style file must be a JSON object</source>
        <translation>a style file must be a JSON object</translation>
    </message>
    <message>
        <source>not a style file: &quot;format&quot; must be &quot;quillet.style&quot;</source>
        <translation>not a style file: “format” must be “quillet.style”</translation>
    </message>
    <message>
        <source>written by a newer version (%1); unknown fields are kept but not used</source>
        <translation>written by a newer version (%1): unknown fields are kept but not used</translation>
    </message>
    <message>
        <source>source.type: unknown value &quot;%1&quot;, using &quot;manual&quot;</source>
        <translation>source.type: unknown value “%1”, “manual” used</translation>
    </message>
    <message>
        <source>params: missing, using default values</source>
        <translation>params: missing, default values used</translation>
    </message>
    <message>
        <source>%1: expected an object, ignored</source>
        <translation>%1: expected an object, ignored</translation>
    </message>
    <message>
        <source>%1: expected true or false, ignored</source>
        <translation>%1: expected true or false, ignored</translation>
    </message>
    <message>
        <source>%1: expected text, ignored</source>
        <translation>%1: expected text, ignored</translation>
    </message>
    <message>
        <source>%1: expected a number, ignored</source>
        <translation>%1: expected a number, ignored</translation>
    </message>
    <message>
        <source>%1: value is not a usable number, ignored</source>
        <translation>%1: the number is not usable, ignored</translation>
    </message>
    <message>
        <source>%1: expected [r, g, b], ignored</source>
        <translation>%1: expected [r, g, b], ignored</translation>
    </message>
    <message>
        <source>%1: out of range, clamped</source>
        <translation>%1: out of range, clamped</translation>
    </message>
    <message>
        <source>%1: %2 is outside [%3, %4], set to %5</source>
        <translation>%1: %2 is outside [%3, %4], set to %5</translation>
    </message>
    <message>
        <source>style has too many members (more than %1)</source>
        <translation>The style is too large: it has more than %1 members</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million a picture may have</source>
        <translation>the picture has %1 × %2 pixels, more than the %3 million a picture may have</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</source>
        <translation>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</translation>
    </message>
    <message>
        <source>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</source>
        <translation>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</translation>
    </message>
    <message>
        <source>the PNG is wider or taller than %1 pixels</source>
        <translation>the PNG is wider or taller than %1 pixels</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>the PNG picture is damaged or of a kind this reader does not decode (%1)</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or cut short (%1)</source>
        <translation>the PNG picture is damaged or cut short (%1)</translation>
    </message>
    <message>
        <source>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</source>
        <translation>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</translation>
    </message>
    <message>
        <source>the JPEG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>the JPEG picture is damaged or of a kind this reader does not decode (%1)</translation>
    </message>
    <message>
        <source>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</source>
        <translation>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</translation>
    </message>
    <message>
        <source>the picture has too many scans</source>
        <translation>the picture has too many scans</translation>
    </message>
    <message>
        <source>the JPEG picture is cut short</source>
        <translation>the JPEG picture is cut short</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>the file is not a PNG or JPEG picture</source>
        <translation>the file is not a PNG or JPEG picture</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>the file is too large for a picture</source>
        <translation>the file is too large for a picture</translation>
    </message>
    <message>
        <source>the picture breaks the reader&apos;s limits</source>
        <translation>the picture breaks the reader&apos;s limits</translation>
    </message>
    <message>
        <source>the picture does not decode</source>
        <translation>the picture does not decode</translation>
    </message>
    <message>
        <source>the JPEG&apos;s size is not the one its header was checked with</source>
        <translation>the JPEG&apos;s size is not the one its header was checked with</translation>
    </message>
    <message>
        <source>The LUT is larger than %1, more than the engine reads, and was not stored.</source>
        <translation>The LUT is larger than %1, more than the engine reads, and was not stored.</translation>
    </message>
    <message>
        <source>The texture extension “%1” cannot be part of a file name.</source>
        <translation>The texture extension “%1” cannot be part of a file name.</translation>
    </message>
    <message>
        <source>Could not read the size of “%1”: %2.</source>
        <translation>Could not read the size of “%1”: %2.</translation>
    </message>
    <message>
        <source>texture: the embedded picture is larger than 32 MiB and was left out</source>
        <translation>texture: the embedded picture is larger than 32 MiB and was left out</translation>
    </message>
    <message>
        <source>texture: the embedded picture is not valid base64 and was left out</source>
        <translation>texture: the embedded picture is not valid base64 and was left out</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture file name; the picture was left out</source>
        <translation>texture: “%1” is not a usable picture file name; the picture was left out</translation>
    </message>
    <message>
        <source>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</translation>
    </message>
    <message>
        <source>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</translation>
    </message>
    <message>
        <source>texture: “%1” is not a regular file; the texture was left out</source>
        <translation>texture: “%1” is not a regular file; the texture was left out</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture or video file name; the texture was left out</source>
        <translation>texture: “%1” is not a usable picture or video file name; the texture was left out</translation>
    </message>
    <message>
        <source>texture: “%1” is neither embedded nor beside the style; the texture was left out</source>
        <translation>texture: “%1” is neither inside the style nor beside it; the texture was left out</translation>
    </message>
    <message>
        <source>lut: the name “%1” is not a usable .cube file name; the LUT was left out</source>
        <translation>LUT: “%1” is not a usable .cube file name; the LUT was left out</translation>
    </message>
    <message>
        <source>lut: “%1” is neither embedded nor beside the style; the LUT was left out</source>
        <translation>LUT: “%1” is neither inside the style nor beside it; the LUT was left out</translation>
    </message>
    <message>
        <source>lut: %1; the LUT was left out</source>
        <translation>LUT: %1 The LUT was left out.</translation>
    </message>
    <message>
        <source>lut: %1 The LUT was left out</source>
        <translation>LUT: %1 The LUT was left out.</translation>
    </message>
    <message>
        <source>“%1” could not be read and is not overwritten.</source>
        <translation>“%1” could not be read and is not overwritten.</translation>
    </message>
    <message>
        <source>The makeup looks would take more than %1 MiB in “%2”.</source>
        <translation>The makeup looks would take more than %1 MiB in “%2”.</translation>
    </message>
    <message>
        <source>%1: longer than %2 bytes</source>
        <translation>%1: longer than %2 bytes</translation>
    </message>
    <message>
        <source>The written style would be larger than %1, more than the library reads, and was not written.</source>
        <translation>The written style would be larger than %1, more than the library reads, and was not written.</translation>
    </message>
    <message>
        <source>The name is longer than %1 bytes.</source>
        <translation>The name is longer than %1 bytes.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be read, so it is left as it is and the preferences are not saved. %2</source>
        <translation>the file “%1” could not be read, so it is left as it is and the settings are not saved. %2</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2); it was kept as “%3” and the preferences start empty.</source>
        <translation>the file “%1” could not be used (%2): it was kept as “%3” and the settings start afresh.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside (%3); preferences stay in memory and are not saved.</source>
        <translation>the file “%1” could not be used (%2) nor moved aside (%3): the settings stay in memory and are not saved.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside; preferences stay in memory and are not saved.</source>
        <translation>the file “%1” could not be used (%2) nor moved aside: the settings stay in memory and are not saved.</translation>
    </message>
    <message>
        <source>The preferences could not be saved in “%1”. %2</source>
        <translation>they could not be written to “%1”. %2</translation>
    </message>
    <message>
        <source>A preference was not stored: its key is not UTF-8 text.</source>
        <translation>a setting was not saved: its name is not UTF-8 text.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it is %2.</source>
        <translation>the setting “%1” was not saved: its value cannot be stored (%2).</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would be %2.</source>
        <translation>the setting “%1” was not saved: the settings file would be %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would hold %2.</source>
        <translation>the setting “%1” was not saved: the settings file would hold %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it would take the room kept for the application&apos;s own settings.</source>
        <translation>the setting “%1” was not saved: it would take the room kept for the application’s own settings.</translation>
    </message>
    <message>
        <source>it leaves no room for the application&apos;s own settings</source>
        <translation>it leaves no room for the application’s own settings</translation>
    </message>
    <message>
        <source>written again it would be larger than %1 MiB</source>
        <translation>written again it would be larger than %1 MiB</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>it is larger than %1 MiB</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>it is nested deeper than %1 levels</translation>
    </message>
    <message>
        <source>it holds more than %1 values</source>
        <translation>it holds more than %1 values</translation>
    </message>
    <message>
        <source>it is not valid JSON</source>
        <translation>not valid JSON</translation>
    </message>
    <message>
        <source>it does not hold a dictionary</source>
        <translation>it holds no dictionary</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>larger than %1 MiB</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>more than %1 values</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>it holds %1</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>nested deeper than %1 levels</translation>
    </message>
    <message>
        <source>an integer above the 64-bit signed range</source>
        <translation>an integer above the 64-bit signed range</translation>
    </message>
    <message>
        <source>a number that is not finite</source>
        <translation>a number that is not finite</translation>
    </message>
    <message>
        <source>text that is not UTF-8</source>
        <translation>text that is not UTF-8</translation>
    </message>
    <message>
        <source>a dictionary key that is not UTF-8</source>
        <translation>a dictionary key that is not UTF-8</translation>
    </message>
    <message>
        <source>an empty (null) value</source>
        <translation>an empty (null) value</translation>
    </message>
    <message>
        <source>a value that failed to parse</source>
        <translation>a value that failed to parse</translation>
    </message>
    <message>
        <source>a value of unknown kind</source>
        <translation>a value of unknown kind</translation>
    </message>
    <message>
        <source>a data value that is not base64 text</source>
        <translation>a data value that is not base64 text</translation>
    </message>
    <message>
        <source>a dictionary key “%1” with a lone &quot;$&quot;</source>
        <translation>a dictionary key “%1” with a lone &quot;$&quot;</translation>
    </message>
    <message>
        <source>the model takes %1 × %2 × %3 = %4 values, not %5</source>
        <translation>the model takes %1 × %2 × %3 = %4 values, not %5</translation>
    </message>
    <message>
        <source>the model could not run: %1</source>
        <translation>the model could not run: %1</translation>
    </message>
    <message>
        <source>the model gave %1 outputs instead of %2</source>
        <translation>the model gave %1 outputs instead of %2</translation>
    </message>
    <message>
        <source>output %1 is not a continuous float tensor</source>
        <translation>output %1 is not a continuous float tensor</translation>
    </message>
    <message>
        <source>model %1: %2</source>
        <translation>model %1: %2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>not an ONNX model, or the file is truncated</source>
        <translation>not an ONNX model, or the file is truncated</translation>
    </message>
    <message>
        <source>it has %1 inputs; one picture is expected</source>
        <translation>it has %1 inputs; one picture is expected</translation>
    </message>
    <message>
        <source>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</source>
        <translation>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</translation>
    </message>
    <message>
        <source>it has no outputs</source>
        <translation>it has no outputs</translation>
    </message>
    <message>
        <source>OpenCV cannot load it: %1</source>
        <translation>OpenCV cannot load it: %1</translation>
    </message>
    <message>
        <source>OpenCV cannot load it</source>
        <translation>OpenCV cannot load it</translation>
    </message>
    <message>
        <source>output %1 has %2 values, but the file declares %3</source>
        <translation>output %1 has %2 values, but the file declares %3</translation>
    </message>
    <message>
        <source>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</source>
        <translation>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</translation>
    </message>
    <message>
        <source>the face detector does not take a square colour picture of 128 or 256 pixels</source>
        <translation>the face detector does not take a square colour picture of 128 or 256 pixels</translation>
    </message>
    <message>
        <source>the iris model gave too few values</source>
        <translation>the iris model gave too few values</translation>
    </message>
    <message>
        <source>the face-mesh model is needed</source>
        <translation>the face-mesh model is needed</translation>
    </message>
    <message>
        <source>the face-mesh and iris models must take a square colour picture</source>
        <translation>the face-mesh and iris models must take a square colour picture</translation>
    </message>
    <message>
        <source>the face-mesh model gave no points or no face score</source>
        <translation>the face-mesh model gave no points or no face score</translation>
    </message>
    <message>
        <source>the model %1 does not load</source>
        <translation>the model %1 does not load</translation>
    </message>
    <message>
        <source>the person segmentation network does not take an RGB picture</source>
        <translation>the person segmentation network does not take an RGB picture</translation>
    </message>
    <message>
        <source>unexpected output</source>
        <translation>unexpected output</translation>
    </message>
    <message>
        <source>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</source>
        <translation>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</translation>
    </message>
    <message>
        <source>the colour profile cannot be read</source>
        <translation>the colour profile cannot be read</translation>
    </message>
    <message>
        <source>the colour profile is not an RGB profile</source>
        <translation>the colour profile is not an RGB profile</translation>
    </message>
    <message>
        <source>no sRGB profile</source>
        <translation>no sRGB profile</translation>
    </message>
    <message>
        <source>the colour profile gives no conversion to sRGB</source>
        <translation>the colour profile gives no conversion to sRGB</translation>
    </message>
    <message>
        <source>capture: %1 has no format %2</source>
        <translation>capture: %1 has no format %2</translation>
    </message>
    <message>
        <source>capture: %1 cannot run its format at %2 frames per second</source>
        <translation>capture: %1 cannot run its format at %2 frames per second</translation>
    </message>
    <message>
        <source>capture: no frame handler is set</source>
        <translation>capture: no frame handler is set</translation>
    </message>
    <message>
        <source>capture: %1 offers no format</source>
        <translation>capture: %1 offers no format</translation>
    </message>
    <message>
        <source>capture: the camera was disconnected</source>
        <translation>capture: the camera was disconnected</translation>
    </message>
    <message>
        <source>capture: no camera has the id &quot;%1&quot;</source>
        <translation>capture: no camera has the id &quot;%1&quot;</translation>
    </message>
    <message>
        <source>capture: no frame buffer: %1</source>
        <translation>capture: no frame buffer: %1</translation>
    </message>
    <message>
        <source>capture: %1 does not offer that format</source>
        <translation>capture: %1 does not offer that format</translation>
    </message>
    <message>
        <source>capture: %1 refused the format: %2</source>
        <translation>capture: %1 refused the format: %2</translation>
    </message>
    <message>
        <source>capture: %1 chose %2x%3 instead of %4x%5</source>
        <translation>capture: %1 chose %2x%3 instead of %4x%5</translation>
    </message>
    <message>
        <source>capture: %1 has no stream buffers: %2</source>
        <translation>capture: %1 has no stream buffers: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not described: %2</source>
        <translation>capture: %1: stream buffer not described: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not mapped: %2</source>
        <translation>capture: %1: stream buffer not mapped: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not queued: %2</source>
        <translation>capture: %1: stream buffer not queued: %2</translation>
    </message>
    <message>
        <source>capture: %1 does not stream: %2</source>
        <translation>capture: %1 does not stream: %2</translation>
    </message>
    <message>
        <source>capture: the stream is not running</source>
        <translation>capture: the stream is not running</translation>
    </message>
    <message>
        <source>capture: waiting for a frame failed: %1</source>
        <translation>capture: waiting for a frame failed: %1</translation>
    </message>
    <message>
        <source>capture: no frame from the camera: %1</source>
        <translation>capture: no frame from the camera: %1</translation>
    </message>
    <message>
        <source>capture: a stream buffer could not be queued again: %1</source>
        <translation>capture: a stream buffer could not be queued again: %1</translation>
    </message>
    <message>
        <source>capture: cannot open %1 (%2): %3</source>
        <translation>capture: cannot open %1 (%2): %3</translation>
    </message>
    <message>
        <source>camera file %1: %2</source>
        <translation>camera file %1: %2</translation>
    </message>
    <message>
        <source>camera file %1: no video stream that can be decoded</source>
        <translation>camera file %1: no video stream that can be decoded</translation>
    </message>
    <message>
        <source>camera file %1: out of memory</source>
        <translation>camera file %1: out of memory</translation>
    </message>
    <message>
        <source>camera file %1: picture size %2x%3 is not usable</source>
        <translation>camera file %1: picture size %2x%3 is not usable</translation>
    </message>
    <message>
        <source>camera file %1: no picture could be decoded</source>
        <translation>camera file %1: no picture could be decoded</translation>
    </message>
    <message>
        <source>camera file %1: cannot start again: %2</source>
        <translation>camera file %1: cannot start again: %2</translation>
    </message>
    <message>
        <source>camera file %1 changed since it was listed</source>
        <translation>camera file %1 changed since it was listed</translation>
    </message>
    <message>
        <source>camera file: the stream is not running</source>
        <translation>camera file: the stream is not running</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert %2</source>
        <translation>camera file %1: cannot convert %2</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert this pixel format</source>
        <translation>camera file %1: cannot convert this pixel format</translation>
    </message>
    <message>
        <source>camera file %1: a frame could not be converted</source>
        <translation>camera file %1: a frame could not be converted</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>shader compilation failed: %1</source>
        <translation>shader compilation failed: %1</translation>
    </message>
    <message>
        <source>kernel not found: %1</source>
        <translation>kernel not found: %1</translation>
    </message>
    <message>
        <source>cannot create pipeline %1: %2</source>
        <translation>cannot create pipeline %1: %2</translation>
    </message>
    <message>
        <source>cannot create the glow textures</source>
        <translation>cannot create the glow textures</translation>
    </message>
    <message>
        <source>cannot create the depth-of-field textures</source>
        <translation>cannot create the depth-of-field textures</translation>
    </message>
    <message>
        <source>the device cannot hold the engine&apos;s fixed textures</source>
        <translation>the device cannot hold the engine&apos;s fixed textures</translation>
    </message>
    <message>
        <source>the Vulkan validation layer is not installed</source>
        <translation>the Vulkan validation layer is not installed</translation>
    </message>
    <message>
        <source>%1 failed (VkResult %2)</source>
        <translation>%1 failed (VkResult %2)</translation>
    </message>
    <message>
        <source>no Vulkan driver</source>
        <translation>no Vulkan driver</translation>
    </message>
    <message>
        <source>cannot listen to the Vulkan validation layer</source>
        <translation>cannot listen to the Vulkan validation layer</translation>
    </message>
    <message>
        <source>no Vulkan device that can run the kernels</source>
        <translation>no Vulkan device that can run the kernels</translation>
    </message>
    <message>
        <source>only a CPU-type Vulkan device (%1)</source>
        <translation>only a CPU-type Vulkan device (%1)</translation>
    </message>
    <message>
        <source>cannot create a sampler</source>
        <translation>cannot create a sampler</translation>
    </message>
    <message>
        <source>cannot create a command pool</source>
        <translation>cannot create a command pool</translation>
    </message>
    <message>
        <source>cannot allocate device memory</source>
        <translation>cannot allocate device memory</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>the check was stopped</translation>
    </message>
    <message>
        <source>the device cannot hold the test frame</source>
        <translation>the device cannot hold the test frame</translation>
    </message>
    <message>
        <source>the test frame failed: %1</source>
        <translation>the test frame failed: %1</translation>
    </message>
    <message>
        <source>the test frame cannot be read back</source>
        <translation>the test frame cannot be read back</translation>
    </message>
    <message>
        <source>no device or no pipeline</source>
        <translation>no device or no pipeline</translation>
    </message>
    <message>
        <source>the processor cannot grade the test frame</source>
        <translation>the processor cannot grade the test frame</translation>
    </message>
    <message>
        <source>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</source>
        <translation>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</translation>
    </message>
    <message>
        <source>this build has no Vulkan support</source>
        <translation>this build has no Vulkan support</translation>
    </message>
    <message>
        <source>the graphics card cannot take the camera&apos;s planes</source>
        <translation>the graphics card cannot take the camera&apos;s planes</translation>
    </message>
    <message>
        <source>the graphics card cannot make the frame&apos;s textures</source>
        <translation>the graphics card cannot make the frame&apos;s textures</translation>
    </message>
    <message>
        <source>the graphics card was lost: %1</source>
        <translation>the graphics card was lost: %1</translation>
    </message>
    <message>
        <source>the graphics card failed a frame: %1</source>
        <translation>the graphics card failed a frame: %1</translation>
    </message>
</context>
</TS>
