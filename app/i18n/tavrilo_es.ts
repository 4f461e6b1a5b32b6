<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="ru_RU">
<context>
    <name>ActionBar</name>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="49"/>
        <source>Отменить изменения инструмента</source>
        <translation>Descartar los cambios de la herramienta</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="58"/>
        <source>Сбросить</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="67"/>
        <source>Сохранить как стиль</source>
        <translation>Guardar como estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="76"/>
        <source>Применить</source>
        <translation>Aplicar</translation>
    </message>
</context>
<context>
    <name>AdaptStyleBanner</name>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="36"/>
        <source>Адаптировать настройки под вашу камеру и свет?</source>
        <translation>¿Adaptar los ajustes a tu cámara y tu luz?</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="42"/>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="47"/>
        <source>Адаптировать</source>
        <translation>Adaptar</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <location filename="../gui/app_language.cpp" line="35"/>
        <source>Как в системе</source>
        <translation>Idioma del sistema</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <location filename="../model/network_source.cpp" line="8"/>
        <source>Сетевая камера пока недоступна.</source>
        <translation>La cámara de red aún no está disponible.</translation>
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
        <translation>Deshacer</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="77"/>
        <source>Вернуть значения, которые были до «Авто»</source>
        <translation>Volver a los valores de antes de «Auto»</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="88"/>
        <source>Вернуть баланс белого</source>
        <translation>Restaurar balance de blancos</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="90"/>
        <source>Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.</source>
        <translation>Solo «Temperatura» y «Matiz», como estaban antes de «Auto». La exposición y el tono se mantienen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="99"/>
        <source>Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.</source>
        <translation>Corrige una vez la luz y el color del cuadro y luego, en hasta 5 segundos, lleva la piel a un tono normal. Los valores aparecen en los deslizadores y se pueden retocar.</translation>
    </message>
</context>
<context>
    <name>AutoVariantsRow</name>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Оттенок</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Температура</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="32"/>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="92"/>
        <source>Скрыть варианты</source>
        <translation>Ocultar variantes</translation>
    </message>
</context>
<context>
    <name>BlackmagicCameraControls</name>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="21"/>
        <source>На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone к Wi-Fi той же локальной сети, что и этот компьютер, и оставьте приложение открытым.</source>
        <translation>En el iPhone, abra Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. En Network Access, active HTTP Server. Conecte el iPhone a la Wi-Fi de la misma red local que este ordenador y deje la aplicación abierta.</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="33"/>
        <source>Камера Blackmagic</source>
        <translation>Cámara Blackmagic</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Отключить камеру</source>
        <translation>Desconectar cámara</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Повторить подключение</source>
        <translation>Reintentar conexión</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="69"/>
        <source>Разрешение</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="79"/>
        <source>Частота</source>
        <translation>Fotogramas</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="94"/>
        <source>Разрешение и частота появятся после подключения камеры.</source>
        <translation>La resolución y la frecuencia aparecerán al conectar la cámara.</translation>
    </message>
</context>
<context>
    <name>BlackmagicDiscovery</name>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="305"/>
        <source>Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.</source>
        <translation>El servicio Avahi no está en marcha: no se ven las cámaras de la red local. Inicie avahi-daemon.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="309"/>
        <source>Не удалось начать поиск камер в локальной сети.</source>
        <translation>No se pudo iniciar la búsqueda de cámaras en la red local.</translation>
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
        <translation>Resolución</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="67"/>
        <source>Частота</source>
        <translation>Fotogramas</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="80"/>
        <source>Сейчас частоту задаёт режим «24 кадра» на вкладке «Кино».</source>
        <translation>Ahora la frecuencia la fija el modo «24 fotogramas» de la pestaña «Cine».</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="92"/>
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами компьютер может не успевать.</source>
        <translation>4K tiene 4 veces más píxeles que 1080p. Con todos los efectos, el ordenador puede no dar abasto.</translation>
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
        <translation>Cámara del iPhone</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="39"/>
        <source>Камера</source>
        <translation>Cámara</translation>
    </message>
</context>
<context>
    <name>CinemaConfirmation</name>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="14"/>
        <source>Кинорежим нагружает компьютер</source>
        <translation>El modo cine exige mucho al ordenador</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="32"/>
        <source>Обработка кадров и нейросети работают постоянно: процессор занят, компьютер греется, а ноутбук быстрее разряжает батарею и при перегреве может снизить частоту. Изображение не задерживается. Если компьютер перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.</source>
        <translation>El procesamiento de fotogramas y las redes neuronales trabajan sin parar: el procesador está ocupado, el ordenador se calienta, y un portátil gasta la batería más rápido y puede bajar la frecuencia si se calienta. La imagen no se retrasa. Si el ordenador se calienta, el modo cine se reduce solo, y si se calienta mucho, se desactiva. La primera vez que se activa, los modelos de profundidad y de desenfoque de movimiento tardan unos segundos en prepararse.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="49"/>
        <source>Включить</source>
        <translation>Activar</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="58"/>
        <source>Включить и больше не спрашивать</source>
        <translation>Activar y no volver a preguntar</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="67"/>
        <source>Отмена</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CinemaSection</name>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="32"/>
        <source>Кинорежим</source>
        <translation>Modo cine</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="53"/>
        <source>Включить снова</source>
        <translation>Reactivar</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="62"/>
        <source>Шумоподавление</source>
        <translation>Reducción de ruido</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="71"/>
        <source>выкл.</source>
        <translation>desact.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="93"/>
        <source>Пока ограничено значением %1: при большей силе кожа на движении может смазываться.</source>
        <translation>Limitado por ahora a %1: con más intensidad, la piel en movimiento puede emborronarse.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="101"/>
        <source>Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.</source>
        <translation>Elimina el ruido en las sombras y las manchas de color sin retrasar la imagen. No emborrona el movimiento.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="114"/>
        <source>Глубина резкости и бокэ</source>
        <translation>Profundidad y bokeh</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="124"/>
        <source>Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.</source>
        <translation>El bokeh es un bonito desenfoque del fondo, como el de un objetivo luminoso: usted sigue enfocado, y las luces y reflejos de detrás se funden en círculos suaves. El diafragma fija su intensidad.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="140"/>
        <source>Диафрагма</source>
        <translation>Diafragma</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="183"/>
        <source>24 кадра</source>
        <translation>24 fotogramas</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="201"/>
        <source>Затвор</source>
        <translation>Obturador</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="244"/>
        <source>Кинорамки</source>
        <translation>Bandas de cine</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="251"/>
        <source>Без рамок</source>
        <translation>Sin bandas</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="259"/>
        <source>Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.</source>
        <translation>Bandas negras arriba y abajo, como en el cine. Se ven en la ventana, en OBS y en la captura.</translation>
    </message>
</context>
<context>
    <name>CompareLabels</name>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="23"/>
        <source>После</source>
        <translation>Después</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="29"/>
        <source>До</source>
        <translation>Antes</translation>
    </message>
</context>
<context>
    <name>CompositionSection</name>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="17"/>
        <source>Композиция</source>
        <translation>Composición</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="28"/>
        <source>Выровнять и кадрировать</source>
        <translation>Enderezar y encuadrar</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="36"/>
        <source>Сбросить</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="46"/>
        <source>Авто: следить за лицом</source>
        <translation>Auto: seguir el rostro</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="56"/>
        <source>Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.</source>
        <translation>Sitúa los ojos justo en el tercio superior, con aire sobre la cabeza. Amplía hasta 1,5×, así que funciona mejor con la cámara fija. No cambia el color.</translation>
    </message>
</context>
<context>
    <name>CorrectionPanel</name>
    <message>
        <location filename="../gui/qml/CorrectionPanel.qml" line="72"/>
        <source>Нажмите на инструмент выше, чтобы настроить его</source>
        <translation>Pulse una herramienta de arriba para ajustarla</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <location filename="../model/engine_texts.cpp" line="18"/>
        <source>Нет устройства для обработки кадров</source>
        <translation>No hay dispositivo para procesar fotogramas</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="19"/>
        <source>Камера не найдена</source>
        <translation>Cámara no encontrada</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="20"/>
        <source>Кинорежим готовится…</source>
        <translation>Preparando el modo cine…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="21"/>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="22"/>
        <source>Эта камера не снимает 24 кадра в секунду</source>
        <translation>Esta cámara no graba 24 fotogramas por segundo</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="23"/>
        <source>Размытие движения готовится…</source>
        <translation>Preparando el desenfoque de movimiento…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="24"/>
        <source>Размытие движения недоступно на этом компьютере</source>
        <translation>El desenfoque de movimiento no está disponible en este ordenador</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="25"/>
        <source>Не удалось выделить кадры для размытия движения</source>
        <translation>No se pudieron reservar fotogramas para el desenfoque de movimiento</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="26"/>
        <source>Некорректное имя входного LUT</source>
        <translation>Nombre de LUT de entrada no válido</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="27"/>
        <source>Входной LUT не найден</source>
        <translation>No se encontró el LUT de entrada</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="28"/>
        <source>Не удалось загрузить входной LUT</source>
        <translation>No se pudo cargar el LUT de entrada</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="29"/>
        <source>не указана</source>
        <translation>sin indicar</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="30"/>
        <source>PNG не записался</source>
        <translation>No se escribió el PNG</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="31"/>
        <source>Модель точек лица не найдена в приложении</source>
        <translation>No se encontró en la aplicación el modelo de puntos faciales</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="32"/>
        <source>Модель сегментации не найдена в приложении</source>
        <translation>No se encontró en la aplicación el modelo de segmentación</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="33"/>
        <source>Модель сегментации человека не найдена в приложении</source>
        <translation>No se encontró en la aplicación el modelo de segmentación de personas</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="34"/>
        <source>нет анализа кадра</source>
        <translation>sin análisis del fotograma</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="36"/>
        <source>Видео не открылось: файла нет или в нём нет видео.</source>
        <translation>El vídeo no se abrió: el archivo no existe o no contiene vídeo.</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="38"/>
        <source>нет кадров с камеры</source>
        <translation>no hay fotogramas de la cámara</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="39"/>
        <source>баланс белого не менял: мало нейтральных цветов</source>
        <translation>balance de blancos sin cambios: pocos colores neutros</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="41"/>
        <source>Картинка не открылась</source>
        <translation>La imagen no se abrió</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="42"/>
        <source>Нет кадров с камеры</source>
        <translation>No hay fotogramas de la cámara</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="43"/>
        <source>тонирование не найдено</source>
        <translation>no se encontró virado</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="45"/>
        <source>красный</source>
        <translation>rojo</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="46"/>
        <source>оранжевый</source>
        <translation>naranja</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="47"/>
        <source>жёлтый</source>
        <translation>amarillo</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="48"/>
        <source>зелёный</source>
        <translation>verde</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="49"/>
        <source>бирюзовый</source>
        <translation>turquesa</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="50"/>
        <source>синий</source>
        <translation>azul</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="51"/>
        <source>фиолетовый</source>
        <translation>violeta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="52"/>
        <source>пурпурный</source>
        <translation>magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="53"/>
        <source>Холоднее</source>
        <translation>Más frío</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="54"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="55"/>
        <source>Теплее</source>
        <translation>Más cálido</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="56"/>
        <source>Зеленее</source>
        <translation>Más verde</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="57"/>
        <source>Пурпурнее</source>
        <translation>Más magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="64"/>
        <source>%1×%2 · %3 · матрица %4 · кривая %5</source>
        <translation>%1×%2 · %3 · matriz %4 · curva %5</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="65"/>
        <source>Глубина %1 мс · %2 раз в секунду</source>
        <translation>Profundidad %1 ms · %2 veces por segundo</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="66"/>
        <source>Глубина недоступна: %1</source>
        <translation>Profundidad no disponible: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="67"/>
        <source>24 кадра без размытия: %1</source>
        <translation>24 fotogramas sin desenfoque: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="68"/>
        <source>24 кадра · затвор %1° · размытие сила %2</source>
        <translation>24 fotogramas · obturador %1° · intensidad del desenfoque %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="69"/>
        <source>LUT «%1» не читается: %2</source>
        <translation>El LUT «%1» no se puede leer: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="70"/>
        <source>LUT «%1» не найден</source>
        <translation>No se encontró el LUT «%1»</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="71"/>
        <source>PipeWire недоступен: камера «%1» появится, когда он запустится</source>
        <translation>PipeWire no está disponible: la cámara «%1» aparecerá cuando se inicie</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="72"/>
        <source>Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «%1» не увидят</source>
        <translation>No hay dispositivo v4l2loopback: los programas que solo leen cámaras V4L2 no verán «%1»</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="74"/>
        <source>Устройство %1 не открывается: %2</source>
        <translation>El dispositivo %1 no se abre: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="75"/>
        <source>Камера V4L2 «%1»: %2</source>
        <translation>Cámara V4L2 «%1»: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="76"/>
        <source>Устройство %1 не принимает кадры %2×%3 YUYV</source>
        <translation>El dispositivo %1 no acepta fotogramas %2×%3 YUYV</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="77"/>
        <source>Устройство %1 перестало принимать кадры: %2</source>
        <translation>El dispositivo %1 dejó de aceptar fotogramas: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="79"/>
        <source>PNG не записался: %1</source>
        <translation>No se escribió el PNG: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="80"/>
        <source>тон: контраст %1, света %2, тени %3, чёрные %4</source>
        <translation>tono: contraste %1, luces %2, sombras %3, negros %4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="81"/>
        <source>насыщенность %1, плотность %2</source>
        <translation>saturación %1, densidad %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="82"/>
        <source>тонирование: тени %1°/%2, света %3°/%4</source>
        <translation>virado: sombras %1°/%2, luces %3°/%4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="85"/>
        <source>баланс белого %1 / %2 (оттенок — по коже)</source>
        <translation>balance de blancos %1 / %2 (matiz según la piel)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="86"/>
        <source>баланс белого %1 / %2</source>
        <translation>balance de blancos %1 / %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="87"/>
        <source>оттенок %1 по коже; температуру не менял: мало нейтральных цветов</source>
        <translation>matiz %1 según la piel; temperatura sin cambios: pocos colores neutros</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="88"/>
        <source>экспозиция %1 ст. (по лицу)</source>
        <translation>exposición %1 pasos (según el rostro)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="89"/>
        <source>экспозиция %1 ст.</source>
        <translation>exposición %1 pasos</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="90"/>
        <source>света %1</source>
        <translation>luces %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="91"/>
        <source>тени %1</source>
        <translation>sombras %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="92"/>
        <source>контраст %1</source>
        <translation>contraste %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="103"/>
        <source>Авто: %1</source>
        <translation>Auto: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="104"/>
        <source>приглушены: %1</source>
        <translation>atenuados: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="106"/>
        <source>HSL по референсу: %1</source>
        <translation>HSL según la referencia: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="107"/>
        <source>приглушены (нет в референсе): %1</source>
        <translation>atenuados (no están en la referencia): %1</translation>
    </message>
    <message>
        <source>NV12 · 8 бит</source>
        <translation>NV12 · 8 bits</translation>
    </message>
    <message>
        <source>NV12 · 8 бит · полный диапазон</source>
        <translation>NV12 · 8 bits · rango completo</translation>
    </message>
    <message>
        <source>P010 · 10 бит</source>
        <translation>P010 · 10 bits</translation>
    </message>
    <message>
        <source>P010 · 10 бит · полный диапазон</source>
        <translation>P010 · 10 bits · rango completo</translation>
    </message>
    <message>
        <source>действие не разрешено</source>
        <translation>operación no permitida</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no queda espacio en el disco</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>argumento no válido</translation>
    </message>
    <message>
        <source>нельзя переместить на другой диск</source>
        <translation>no se puede mover a otro disco</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>permiso denegado</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no existe el archivo o la carpeta</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>demasiados archivos abiertos</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>error de entrada/salida</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>la carpeta no está vacía</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>cuota de disco superada</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>nombre de archivo demasiado largo</translation>
    </message>
    <message>
        <source>слишком много символических ссылок подряд</source>
        <translation>demasiados enlaces simbólicos seguidos</translation>
    </message>
    <message>
        <source>устройство или файл заняты</source>
        <translation>dispositivo o archivo ocupado</translation>
    </message>
    <message>
        <source>файл слишком большой</source>
        <translation>archivo demasiado grande</translation>
    </message>
    <message>
        <source>файл уже есть</source>
        <translation>el archivo ya existe</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>Картинка не открылась: %1</source>
        <translation>La imagen no se abrió: %1</translation>
    </message>
    <message>
        <source>файла нет или формат не подходит.</source>
        <translation>el archivo no existe o el formato no es válido.</translation>
    </message>
</context>
<context>
    <name>FaceTab</name>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Закрыть проверку кожи</source>
        <translation>Cerrar revisión de piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Проверить кожу</source>
        <translation>Revisar la piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="80"/>
        <source>Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.</source>
        <translation>Muestra si la piel tira a verde o a rojo y sugiere cómo recuperar su color.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="102"/>
        <source>Убрать акне</source>
        <translation>Quitar acné</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="107"/>
        <source>Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.</source>
        <translation>Elimina granos, puntos negros y rojeces de la piel. Los poros se mantienen; labios y ojos no cambian. Con mucha intensidad pueden desaparecer pecas y barba corta, y un tatuaje rojo puede palidecer.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="112"/>
        <source>Прыщи, тёмные точки и покраснения; поры остаются.</source>
        <translation>Granos, puntos negros y rojeces; los poros se mantienen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="125"/>
        <source>Защита кожи</source>
        <translation>Protección de piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="136"/>
        <source>Переход</source>
        <translation>Transición</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="141"/>
        <source>Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.</source>
        <translation>Suavidad con que la protección de piel pasa al pelo junto a la cara: 0, borde nítido; más, el estilo aparece en el pelo poco a poco.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="147"/>
        <source>Показать маску кожи</source>
        <translation>Mostrar máscara de piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="169"/>
        <source>Тон кожи</source>
        <translation>Tono de piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="176"/>
        <source>Подтон</source>
        <translation>Subtono</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="181"/>
        <source>Холоднее (розовее) или теплее (желтее) по линии кожи.</source>
        <translation>Más frío (rosado) o más cálido (amarillento) sobre la línea de piel.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="188"/>
        <source>Ровность</source>
        <translation>Uniformidad</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="193"/>
        <source>Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.</source>
        <translation>Acerca los distintos tonos del rostro a uno común. Labios y ojos conservan los suyos.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="199"/>
        <source>Мы сделали ваш тон кожи ровнее</source>
        <translation>Hemos igualado su tono de piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="204"/>
        <source>От баланса</source>
        <translation>Ignorar balance</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="209"/>
        <source>Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.</source>
        <translation>Cuánto ignora la piel la Temperatura y el Matiz del cuadro: con un cambio de color fuerte, no se vuelve gris ni verde.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="214"/>
        <source>Насыщенность</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="219"/>
        <source>То же, что насыщенность в зоне «Кожа».</source>
        <translation>Lo mismo que la saturación en la zona «Piel».</translation>
    </message>
</context>
<context>
    <name>FilePanels</name>
    <message>
        <source>Папка</source>
        <translation>Carpeta</translation>
    </message>
</context>
<context>
    <name>FrameTab</name>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="36"/>
        <source>Видеомонитор</source>
        <translation>Monitor de vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="60"/>
        <source>До / после</source>
        <translation>Antes / después</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="79"/>
        <source>Сохранить кадр</source>
        <translation>Guardar fotograma</translation>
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
        <translation>Revisar la piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="24"/>
        <source>Открыть проверку</source>
        <translation>Abrir la revisión</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="27"/>
        <source>Сохранить стиль</source>
        <translation>Guardar estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="69"/>
        <source>Шаг %1 из %2</source>
        <translation>Paso %1 de %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="90"/>
        <source>Понятно</source>
        <translation>Entendido</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="101"/>
        <source>Скрыть подсказки. Вернуть их можно в меню «Справка».</source>
        <translation>Ocultar los consejos. Puedes recuperarlos en el menú «Ayuda».</translation>
    </message>
</context>
<context>
    <name>InputLogControls</name>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="21"/>
        <source>Проявка Log</source>
        <translation>Revelado Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="28"/>
        <source>Профиль Log</source>
        <translation>Perfil Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="54"/>
        <source>Входной LUT</source>
        <translation>LUT de entrada</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="59"/>
        <source>Без входного LUT</source>
        <translation>Sin LUT de entrada</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="81"/>
        <source>Выход LUT</source>
        <translation>Salida del LUT</translation>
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
        <translation>Fuente oficial</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="116"/>
        <source>Скачать пакет LUT</source>
        <translation>Descargar paquete LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="126"/>
        <source>Импорт входного LUT…</source>
        <translation>Importar LUT de entrada…</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>Импорт входного LUT</source>
        <translation>Importar LUT de entrada</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="138"/>
        <source>Использовать LUT стиля</source>
        <translation>Usar el LUT del estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="144"/>
        <source>Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».</source>
        <translation>El revelado se aplica antes de la corrección de color y se guarda aparte del estilo. Elija el mismo Log y la misma gama de color que la fuente. Para Rec.709 ya listo, use la fuente «Blackmagic Camera — Rec.709».</translation>
    </message>
</context>
<context>
    <name>LutSection</name>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>Импорт LUT</source>
        <translation>Importar LUT</translation>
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
        <translation>Importar LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="84"/>
        <location filename="../gui/qml/LutSection.qml" line="85"/>
        <source>Убрать LUT</source>
        <translation>Quitar LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="94"/>
        <source>Этот LUT уже применяется на входе камеры.</source>
        <translation>Este LUT ya se aplica en la entrada de la cámara.</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="104"/>
        <source>Сила</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="129"/>
        <source>Экспортировать вид в LUT…</source>
        <translation>Exportar el aspecto a LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="132"/>
        <source>Сохраняет вид в файл .cube, который другая программа кладёт поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.</source>
        <translation>Guarda el aspecto como archivo .cube que otro programa aplica sobre su imagen. En el LUT solo va el color: la viñeta, el brillo, el grano, la piel y el maquillaje dependen de la posición en el cuadro y del rostro, y no caben en la tabla.</translation>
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
        <translation>Archivo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Monitor de vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="104"/>
        <source>Настройки…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="109"/>
        <source>Выход</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="116"/>
        <source>Справка</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="120"/>
        <source>Показать подсказки</source>
        <translation>Mostrar consejos</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="301"/>
        <source>Сохранить как стиль</source>
        <translation>Guardar como estilo</translation>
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
        <translation>De día</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="32"/>
        <source>Вечерний</source>
        <translation>De noche</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="34"/>
        <source>Стрелки</source>
        <translation>Delineado</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="36"/>
        <source>Красные губы</source>
        <translation>Labios rojos</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="69"/>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="77"/>
        <source>Образы</source>
        <translation>Maquillajes</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="111"/>
        <source>Мои образы</source>
        <translation>Mis looks</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="140"/>
        <source>Переименовать…</source>
        <translation>Cambiar nombre…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="148"/>
        <source>Удалить…</source>
        <translation>Eliminar…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="160"/>
        <source>Удалить образ</source>
        <translation>Eliminar look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="174"/>
        <source>Сохранить как образ…</source>
        <translation>Guardar como look…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="184"/>
        <source>Отменить</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="186"/>
        <source>Вернуть значения, которые были до образа</source>
        <translation>Volver a los valores de antes del look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="195"/>
        <source>Образ один раз записывает значения в ползунки ниже, дальше всё можно править.</source>
        <translation>El look pone una vez los valores en los deslizadores de abajo; después todo se puede ajustar.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="216"/>
        <source>Сохранить как образ</source>
        <translation>Guardar como look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="226"/>
        <source>Переименовать образ</source>
        <translation>Cambiar nombre del look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="236"/>
        <source>Удалить образ «%1»?</source>
        <translation>¿Eliminar el look «%1»?</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="263"/>
        <source>Удалить</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="274"/>
        <source>Отмена</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>MakeupTab</name>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="54"/>
        <source>В этом разделе что-то включено</source>
        <translation>Hay algo activado en esta sección</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="118"/>
        <source>Макияж</source>
        <translation>Maquillaje</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="122"/>
        <source>Макияж рисуется в сам кадр и попадает в OBS.</source>
        <translation>El maquillaje se dibuja en el propio cuadro y llega a OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="145"/>
        <source>Губы</source>
        <translation>Labios</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="162"/>
        <source>Цвет</source>
        <translation>Color</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="163"/>
        <source>Цвет губ</source>
        <translation>Color de labios</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="169"/>
        <location filename="../gui/qml/MakeupTab.qml" line="270"/>
        <location filename="../gui/qml/MakeupTab.qml" line="304"/>
        <source>Сила</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="173"/>
        <source>Цвет ложится на оттенок губ, а блики и складки остаются.</source>
        <translation>El color se aplica sobre el tono de los labios; brillos y pliegues se mantienen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="178"/>
        <source>Растушёвка</source>
        <translation>Difuminado</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="182"/>
        <source>Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.</source>
        <translation>Suavidad del borde de los labios: 0, contorno nítido; más, el color se desvanece hacia el borde.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="189"/>
        <source>Глаза</source>
        <translation>Ojos</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="206"/>
        <source>Подводка</source>
        <translation>Delineador</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="209"/>
        <source>Линия по корням ресниц; на глаз не заходит.</source>
        <translation>Línea en la raíz de las pestañas; no entra en el ojo.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="214"/>
        <source>Длина</source>
        <translation>Largo</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="218"/>
        <source>Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».</source>
        <translation>El delineador sigue más allá de la esquina del ojo y acaba en punta. Usa la intensidad del delineador: primero suba «Delineador».</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="223"/>
        <source>Подъём</source>
        <translation>Elevación</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="228"/>
        <source>0 — кончик идёт по продолжению века, 100 — к концу брови.</source>
        <translation>0: la punta sigue la línea del párpado; 100: va hacia el final de la ceja.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="233"/>
        <source>Ширина</source>
        <translation>Grosor</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="238"/>
        <source>Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.</source>
        <translation>Grosor donde el rabillo sale del párpado; con él también engrosa el delineador en la esquina exterior.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="243"/>
        <source>Ресницы</source>
        <translation>Pestañas</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="246"/>
        <source>Свои ресницы становятся гуще; кожа вокруг не темнеет.</source>
        <translation>Sus propias pestañas se ven más densas; la piel de alrededor no se oscurece.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="253"/>
        <source>Брови</source>
        <translation>Cejas</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="273"/>
        <source>Брови гуще; кожа вокруг не темнеет.</source>
        <translation>Cejas más densas; la piel de alrededor no se oscurece.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="280"/>
        <source>Лицо</source>
        <translation>Rostro</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="297"/>
        <source>Румяна</source>
        <translation>Colorete</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="298"/>
        <source>Цвет румян</source>
        <translation>Color del colorete</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="307"/>
        <source>Лёгкий цвет на скулах.</source>
        <translation>Un toque de color en los pómulos.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="312"/>
        <source>Контуринг</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="315"/>
        <source>Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.</source>
        <translation>Sombras suaves bajo los pómulos, en la mandíbula, las sienes y los lados de la nariz: el rostro se ve más fino y el fondo no cambia.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="333"/>
        <source>Показать точки лица</source>
        <translation>Mostrar puntos del rostro</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="335"/>
        <source>Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.</source>
        <translation>Puntos sobre los que se aplica el maquillaje: se ve si siguen al rostro en movimiento. Solo en la ventana.</translation>
    </message>
    <message>
        <source>Стрелка</source>
        <translation>Rabillo</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="44"/>
        <source>Название</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="60"/>
        <source>Отмена</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="66"/>
        <source>Сохранить</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>NetworkCameraPicker</name>
    <message>
        <location filename="../gui/qml/NetworkCameraPicker.qml" line="16"/>
        <source>Выберите камеру</source>
        <translation>Elija una cámara</translation>
    </message>
</context>
<context>
    <name>OutputSection</name>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="22"/>
        <source>Отдавать как камеру «Tavrilo» (PipeWire, V4L2)</source>
        <translation>Ofrecer como cámara «Tavrilo» (PipeWire, V4L2)</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Программа получает кадры</source>
        <translation>Un programa recibe fotogramas</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Ждёт, когда программа выберет камеру «Tavrilo»</source>
        <translation>Esperando a que un programa elija la cámara «Tavrilo»</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Скрыть</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Как подключить</source>
        <translation>Cómo conectar</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="81"/>
        <source>Цвет для OBS настраивается автоматически.</source>
        <translation>El color para OBS se configura automáticamente.</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="104"/>
        <source>Настроить OBS…</source>
        <translation>Configurar OBS…</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="112"/>
        <source>1. В OBS: Источники → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Где её нет — «Устройство захвата видео (V4L2)», устройство «Tavrilo».
2. В Zoom, Meet, Discord и браузере выберите камеру «Tavrilo»: браузеры и портал камер видят её через PipeWire, остальные программы — через v4l2loopback.
3. Устройство v4l2loopback: sudo apt install v4l2loopback-dkms, затем sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</source>
        <translation>1. En OBS: Fuentes → «+» → «Cámara PipeWire» (PipeWire Camera Source), cámara «Tavrilo». Donde no exista, «Dispositivo de captura de vídeo (V4L2)», dispositivo «Tavrilo».
2. En Zoom, Meet, Discord y el navegador, elija la cámara «Tavrilo»: los navegadores y el portal de cámaras la ven por PipeWire; los demás programas, por v4l2loopback.
3. El dispositivo v4l2loopback: sudo apt install v4l2loopback-dkms y después sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</translation>
    </message>
</context>
<context>
    <name>ReferenceSection</name>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Выберите картинку, стиль которой нужно перенести</source>
        <translation>Elija la imagen cuyo estilo quiere transferir</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Картинки (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</source>
        <translation>Imágenes (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="35"/>
        <location filename="../gui/qml/ReferenceSection.qml" line="48"/>
        <source>Стиль с картинки…</source>
        <translation>Estilo de una imagen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="57"/>
        <source>Отменить</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="85"/>
        <source>Сила</source>
        <translation>Intensidad</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="15"/>
        <source>Настройки</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="37"/>
        <source>Основное</source>
        <translation>General</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="41"/>
        <source>О программе</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="63"/>
        <source>Язык</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="85"/>
        <source>Язык сменится после перезапуска приложения.</source>
        <translation>El idioma cambiará al reiniciar la aplicación.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="92"/>
        <source>Перезапустить</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="127"/>
        <source>Версия %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="142"/>
        <source>Проверить обновления</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="159"/>
        <source>Это последняя версия</source>
        <translation>Es la última versión</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="161"/>
        <source>Не удалось проверить, нет связи с сайтом</source>
        <translation>No se pudo comprobar: no hay conexión con el sitio</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="164"/>
        <source>Вышла версия %1</source>
        <translation>Ya está la versión %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="172"/>
        <source>Скачать</source>
        <translation>Descargar</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="49"/>
        <location filename="../gui/qml/Sidebar.qml" line="50"/>
        <source>Настройки</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="63"/>
        <source>Раздел</source>
        <translation>Sección</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="214"/>
        <source>Переименовать стиль</source>
        <translation>Cambiar nombre del estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="224"/>
        <source>Удалить стиль «%1»?</source>
        <translation>¿Eliminar el estilo «%1»?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="244"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>El archivo del estilo irá a la Papelera, desde donde se puede recuperar.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="261"/>
        <source>Удалить</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="273"/>
        <source>Отмена</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Скрыть сообщение</source>
        <translation>Ocultar mensaje</translation>
    </message>
</context>
<context>
    <name>SidebarTab</name>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="30"/>
        <source>Кадр</source>
        <translation>Cuadro</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="32"/>
        <source>Лицо</source>
        <translation>Rostro</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="34"/>
        <source>Макияж</source>
        <translation>Maquillaje</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="36"/>
        <source>Кино</source>
        <translation>Cine</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="38"/>
        <source>Стили</source>
        <translation>Estilos</translation>
    </message>
</context>
<context>
    <name>SkinCheckCard</name>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="20"/>
        <source>Оттенок кожи: в норме</source>
        <translation>Matiz de la piel: normal</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в жёлтый и зелёный</source>
        <translation>hacia amarillo y verde</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в пурпурный и красный</source>
        <translation>hacia magenta y rojo</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="23"/>
        <source>Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)</source>
        <translation>Matiz de la piel: se desvía %2° %1 (%3° en el vectorscopio)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>как снято</source>
        <translation>como en la toma</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>%1% к снятому</source>
        <translation>%1% frente a la toma</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="30"/>
        <source>Насыщенность кожи: %1</source>
        <translation>Saturación de la piel: %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»</source>
        <translation>piel más saturada que en la toma: revise «Temperatura» y «Saturación»</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»</source>
        <translation>piel más pálida que en la toma: revise «Saturación» y «Densidad»</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="32"/>
        <source>Насыщенность кожи: %1 — %2</source>
        <translation>Saturación de la piel: %1 — %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к пурпурному</source>
        <translation>Hacia magenta</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к зелёному</source>
        <translation>Hacia verde</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Исправит цвет кожи</source>
        <translation>Corrige el color de la piel</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Шаг к норме</source>
        <translation>Acerca a lo normal</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок кожи (зона «Кожа»)</source>
        <translation>Matiz de la piel (zona «Piel»)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="97"/>
        <source>Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.</source>
        <translation>Piel verde: normal; amarilla: dominante notable; roja: dominante fuerte o sobreexposición. Solo se ve aquí, no llega a OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="108"/>
        <source>Вектороскоп</source>
        <translation>Vectorscopio</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="126"/>
        <source>Увеличить середину: цвета веб-камеры обычно неяркие</source>
        <translation>Ampliar el centro: los colores de una webcam suelen ser apagados</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="134"/>
        <source>Лицо не найдено</source>
        <translation>Rostro no encontrado</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="155"/>
        <source>Пересвет на лице: %1%</source>
        <translation>Sobreexposición en el rostro: %1%</translation>
    </message>
</context>
<context>
    <name>SliderEditor</name>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="32"/>
        <source>Характер ореола</source>
        <translation>Carácter del halo</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Классический</source>
        <translation>Clásico</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Мягкий плёночный</source>
        <translation>Película suave</translation>
    </message>
</context>
<context>
    <name>StandardStyle</name>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Стандартный</source>
        <translation>Estándar</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Кино 303</source>
        <translation>Cine 303</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино 303+макияж</source>
        <translation>Cine 303+maquillaje</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино Мягкий</source>
        <translation>Cine Suave</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="34"/>
        <source>Белая кожа</source>
        <translation>Piel clara</translation>
    </message>
</context>
<context>
    <name>StyleLibrary</name>
    <message>
        <source>Без названия</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>Файл не является стилем</source>
        <translation>El archivo no es un estilo</translation>
    </message>
    <message>
        <source>Это не 3D LUT в формате .cube: %1</source>
        <translation>No es un LUT 3D en formato .cube: %1</translation>
    </message>
</context>
<context>
    <name>StylesTab</name>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <source>Импорт стиля</source>
        <translation>Importar estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Стили (*.json)</source>
        <translation>Estilos (*.json)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Экспорт стиля</source>
        <translation>Exportar estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>Экспорт в LUT</source>
        <translation>Exportar a LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="113"/>
        <source>Стили</source>
        <translation>Estilos</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="127"/>
        <source>Импорт…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="140"/>
        <source>Только избранное</source>
        <translation>Solo favoritos</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="153"/>
        <source>В избранном пока ничего нет: отметьте стиль звёздочкой.</source>
        <translation>Aún no hay favoritos: marque un estilo con la estrella.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="163"/>
        <source>Выключить стиль</source>
        <translation>Desactivar estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="166"/>
        <source>Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.</source>
        <translation>Volver a los valores de antes del estilo, con el maquillaje, el bokeh y la textura. Se perderán los ajustes hechos sobre el estilo.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="174"/>
        <location filename="../gui/qml/StylesTab.qml" line="321"/>
        <source>Избранное</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="178"/>
        <source>Стандартные</source>
        <translation>Predefinidos</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="182"/>
        <location filename="../gui/qml/StylesTab.qml" line="340"/>
        <source>Мои стили</source>
        <translation>Mis estilos</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="241"/>
        <source>Нажмите ещё раз, чтобы выключить стиль</source>
        <translation>Pulse otra vez para desactivar el estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="350"/>
        <source>Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».</source>
        <translation>Aún no tiene estilos propios: ajuste el cuadro y pulse «Guardar estilo…».</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="369"/>
        <source>Сохранить стиль…</source>
        <translation>Guardar estilo…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="372"/>
        <source>Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.</source>
        <translation>Un estilo guarda el color, las zonas y la protección de piel, el maquillaje, el bokeh, la reducción de ruido y la textura. La exposición y el balance de blancos siguen siendo ajustes de la cámara.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="382"/>
        <source>Сбросить стиль</source>
        <translation>Restablecer estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="420"/>
        <source>Переименовать…</source>
        <translation>Cambiar nombre…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="431"/>
        <source>Экспортировать…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="437"/>
        <source>Экспортировать в LUT…</source>
        <translation>Exportar a LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="448"/>
        <source>Удалить…</source>
        <translation>Eliminar…</translation>
    </message>
</context>
<context>
    <name>TextureSection</name>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>Убрать из избранного</source>
        <translation>Quitar de favoritos</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>В избранное</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="110"/>
        <source>%1 — файл не найден</source>
        <translation>%1 — archivo no encontrado</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="113"/>
        <source>Нажмите ещё раз, чтобы выключить текстуру</source>
        <translation>Pulse otra vez para desactivar la textura</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="125"/>
        <source>Убрать из списка. Сам файл останется на месте.</source>
        <translation>Quitar de la lista. El archivo seguirá en su sitio.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="146"/>
        <source>Текстуры</source>
        <translation>Texturas</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="154"/>
        <source>Только избранное</source>
        <translation>Solo favoritos</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="164"/>
        <source>Стандартные</source>
        <translation>Predefinidas</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="179"/>
        <source>Без текстуры</source>
        <translation>Sin textura</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="193"/>
        <source>Мои текстуры</source>
        <translation>Mis texturas</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="218"/>
        <source>В избранном пока ничего нет: отметьте текстуру звёздочкой.</source>
        <translation>Aún no hay favoritos: marque una textura con la estrella.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="228"/>
        <source>Сейчас включена своя текстура стиля</source>
        <translation>Ahora está activa la textura propia del estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="241"/>
        <source>Добавить файл…</source>
        <translation>Añadir archivo…</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="243"/>
        <source>Выберите картинку или видео для наложения</source>
        <translation>Elija una imagen o un vídeo para superponer</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="270"/>
        <source>Наложение</source>
        <translation>Fusión</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="288"/>
        <source>Интенсивность</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="291"/>
        <source>Масштаб</source>
        <translation>Escala</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="345"/>
        <source>Зациклить видео</source>
        <translation>Vídeo en bucle</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="356"/>
        <source>Запустить с начала</source>
        <translation>Volver al inicio</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="364"/>
        <source>Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.</source>
        <translation>Una imagen o un vídeo propio se superpone al cuadro como una película: elija un archivo o arrástrelo a la ventana. El grano de la herramienta «Grano» va encima de la textura.</translation>
    </message>
</context>
<context>
    <name>ToningPanel</name>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="92"/>
        <source>Сбросить тонирование «%1»</source>
        <translation>Restablecer el virado «%1»</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="103"/>
        <source>Сила</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="117"/>
        <source>Тени</source>
        <translation>Sombras</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="127"/>
        <source>Света</source>
        <translation>Luces</translation>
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
        <translation>%1: sin cambios</translation>
    </message>
</context>
<context>
    <name>ToolCatalogue</name>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="38"/>
        <source>Красный</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="39"/>
        <source>Оранжевый</source>
        <translation>Naranja</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="40"/>
        <source>Жёлтый</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="41"/>
        <source>Зелёный</source>
        <translation>Verde</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="42"/>
        <source>Бирюзовый</source>
        <translation>Turquesa</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="43"/>
        <source>Синий</source>
        <translation>Azul</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="44"/>
        <source>Фиолетовый</source>
        <translation>Violeta</translation>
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
        <translation>Exposición</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="144"/>
        <location filename="../model/tool_catalogue.cpp" line="227"/>
        <source>Контраст</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="146"/>
        <location filename="../model/tool_catalogue.cpp" line="230"/>
        <source>Света</source>
        <translation>Luces</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="148"/>
        <location filename="../model/tool_catalogue.cpp" line="233"/>
        <source>Засветы</source>
        <translation>Blancos</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="150"/>
        <location filename="../model/tool_catalogue.cpp" line="236"/>
        <source>Тени</source>
        <translation>Sombras</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="152"/>
        <location filename="../model/tool_catalogue.cpp" line="239"/>
        <source>Чёрные</source>
        <translation>Negros</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="154"/>
        <source>Баланс белого</source>
        <translation>Balance de blancos</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="156"/>
        <location filename="../model/tool_catalogue.cpp" line="247"/>
        <source>Насыщенность</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="158"/>
        <location filename="../model/tool_catalogue.cpp" line="250"/>
        <source>Плотность</source>
        <translation>Densidad</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="160"/>
        <source>Тонирование</source>
        <translation>Virado</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="164"/>
        <source>Виньетка</source>
        <translation>Viñeta</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="166"/>
        <location filename="../model/tool_catalogue.cpp" line="265"/>
        <source>Резкость</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="168"/>
        <location filename="../model/tool_catalogue.cpp" line="268"/>
        <source>Текстура</source>
        <translation>Textura</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="170"/>
        <source>Свечение</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="172"/>
        <source>Ореол</source>
        <translation>Halo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="174"/>
        <source>Зерно</source>
        <translation>Grano</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="242"/>
        <source>Температура</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="244"/>
        <source>Оттенок</source>
        <translation>Matiz</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="256"/>
        <location filename="../model/tool_catalogue.cpp" line="271"/>
        <location filename="../model/tool_catalogue.cpp" line="276"/>
        <location filename="../model/tool_catalogue.cpp" line="281"/>
        <source>Сила</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="258"/>
        <location filename="../model/tool_catalogue.cpp" line="273"/>
        <location filename="../model/tool_catalogue.cpp" line="278"/>
        <location filename="../model/tool_catalogue.cpp" line="283"/>
        <source>Размер</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="260"/>
        <source>Округление</source>
        <translation>Redondez</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="262"/>
        <source>Овал</source>
        <translation>Óvalo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="303"/>
        <source>Для стрима (крупнее, сжимается лучше)</source>
        <translation>Para streaming (más grueso, se comprime mejor)</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="368"/>
        <source>Весь кадр</source>
        <translation>Todo el cuadro</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="370"/>
        <source>Кожа</source>
        <translation>Piel</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="372"/>
        <source>Кроме кожи</source>
        <translation>Salvo piel</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="34"/>
        <source>Вышла новая версия %1</source>
        <translation>Ya está la nueva versión %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="49"/>
        <source>Скачать</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="55"/>
        <source>Позже</source>
        <translation>Más tarde</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <location filename="../model/update_checker.cpp" line="30"/>
        <source>Вышла новая версия Tavrilo %1</source>
        <translation>Ya está Tavrilo %1</translation>
    </message>
</context>
<context>
    <name>VideoFileSide</name>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Открыть видео</source>
        <translation>Abrir vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Видео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</source>
        <translation>Vídeos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="43"/>
        <source>Открыть видео…</source>
        <translation>Abrir vídeo…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="52"/>
        <source>Открываю видео…</source>
        <translation>Abriendo vídeo…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="114"/>
        <source>Перетащите сюда видеофайл</source>
        <translation>Arrastre aquí un archivo de vídeo</translation>
    </message>
</context>
<context>
    <name>VideoMonitorFormat</name>
    <message>
        <source>%1 бит</source>
        <translation>%1 bits</translation>
    </message>
</context>
<context>
    <name>VideoMonitorWindow</name>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="16"/>
        <source>Видеомонитор</source>
        <translation>Monitor de vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="53"/>
        <source>Источник видео</source>
        <translation>Fuente de vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="60"/>
        <source>Blackmagic Camera · SRT</source>
        <translation>Blackmagic Camera · SRT</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="68"/>
        <source>Видеофайл</source>
        <translation>Archivo de vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="107"/>
        <source>Blackmagic Camera</source>
        <translation>Blackmagic Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="113"/>
        <source>Камера Blackmagic</source>
        <translation>Cámara Blackmagic</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Отключить камеру</source>
        <translation>Desconectar cámara</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Повторить подключение</source>
        <translation>Reintentar conexión</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="177"/>
        <source>Прямой эфир SRT</source>
        <translation>Directo por SRT</translation>
    </message>
</context>
<context>
    <name>VideoPlaybackView</name>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="58"/>
        <source>Кадр назад</source>
        <translation>Fotograma anterior</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Пауза</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Воспроизвести</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="70"/>
        <source>Кадр вперёд</source>
        <translation>Fotograma siguiente</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="85"/>
        <source>Позиция</source>
        <translation>Posición</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Выйти из полноэкранного режима</source>
        <translation>Salir de pantalla completa</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Во весь экран</source>
        <translation>Pantalla completa</translation>
    </message>
</context>
<context>
    <name>ZoneSwitch</name>
    <message>
        <location filename="../gui/qml/ZoneSwitch.qml" line="16"/>
        <source>Зона</source>
        <translation>Zona</translation>
    </message>
    <message>
        <location filename="../gui/qml/ZoneSwitch.qml" line="19"/>
        <source>Кожа и всё, кроме кожи, — своя экспозиция, баланс белого и насыщенность. Вес зон в сумме 1: пиксель не получает обе правки сразу.</source>
        <translation>La piel y todo lo demás tienen cada uno su exposición, balance de blancos y saturación. Los pesos de las zonas suman 1: ningún píxel recibe los dos ajustes a la vez.</translation>
    </message>
</context>
<context>
    <name>tavrilo</name>
    <message>
        <location filename="../model/network_input_log.cpp" line="44"/>
        <source>Свой LUT</source>
        <translation>LUT propio</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="68"/>
        <source>Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.</source>
        <translation>Elija un LUT 3D del Log de su cámara a Rec.709 e indique su gamma de salida.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="70"/>
        <source>На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может потребоваться вход. LUT для Apple Log 2 сюда не подходит.</source>
        <translation>En Apple Developer, descargue Apple Log Profile e importe el LUT Apple Log → Rec.709. Puede que haya que iniciar sesión. El LUT para Apple Log 2 no sirve aquí.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="74"/>
        <source>На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не Apple Log.</source>
        <translation>En Apple Developer, descargue Apple Log 2 Profile e importe el LUT Apple Log 2 → Rec.709 con la gama de color de entrada adecuada. Puede que haya que iniciar sesión. Es un perfil aparte, no Apple Log.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="79"/>
        <source>На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. Файл Log to Linear 1DLUT не подходит.</source>
        <translation>En Samsung Developer, elija Samsung Log to Rec709 3DLUT_v1.0.cube. Puede que haya que iniciar sesión. El archivo Log to Linear 1DLUT no sirve.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="83"/>
        <source>Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl выводит ACES AP0 и для этой проявки не подходит.</source>
        <translation>Descomprima el paquete oficial de Xiaomi y elija Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl da ACES AP0 y no sirve para este revelado.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="87"/>
        <source>Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из официального пакета.</source>
        <translation>Para Log V2 de 8 bits en Filmic Pro 6.16.2 y posteriores en iOS y Android: FiLMiC_deLog_V2b.cube del paquete oficial.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="91"/>
        <source>Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального пакета.</source>
        <translation>Para Log V2 en Filmic Pro 6.16.1 y anteriores en iOS: FiLMiC_deLog_V2_legacy.cube del paquete oficial.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="95"/>
        <source>Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для Android.</source>
        <translation>Para Log V3 de 10 bits en iOS: FiLMiC_deLog_V3.cube. El paquete oficial no incluye deLOG V3 para Android.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="99"/>
        <source>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют творческий вид.</source>
        <translation>Para ProRes Log V3+ en iOS: FiLMiC_deLogV3Plus_Neutral.cube. Las variantes Muted y Vibrant añaden un aspecto creativo.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="131"/>
        <source>Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой LUT».</source>
        <translation>Para este perfil, elija el archivo %1 del paquete oficial. Para otro LUT, elija «LUT propio».</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="32"/>
        <source>Не удалось подключить Blackmagic Camera: %1</source>
        <translation>No se pudo conectar Blackmagic Camera: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="38"/>
        <source>Камера подключилась, но присылает не видеопоток MPEG-TS.</source>
        <translation>La cámara se conectó, pero no envía un flujo de vídeo MPEG-TS.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="40"/>
        <source>Камера подключилась, но в её потоке нет видео H.264 или HEVC.</source>
        <translation>La cámara se conectó, pero su flujo no tiene vídeo H.264 ni HEVC.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="42"/>
        <source>Камера подключилась, но её видео не удаётся декодировать.</source>
        <translation>La cámara se conectó, pero su vídeo no se puede decodificar.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="237"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>No se pudo iniciar el procesado: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="244"/>
        <source>Нет доступа к камере: у пользователя нет прав на устройства /dev/video*. Добавьте его в группу «video» и войдите в систему заново.</source>
        <translation>No hay acceso a la cámara: el usuario no tiene permisos sobre los dispositivos /dev/video*. Añádalo al grupo «video» y vuelva a iniciar sesión.</translation>
    </message>
    <message>
        <source>Проблема с настройками: %1</source>
        <translation>Problema con los ajustes: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="373"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Los ajustes no se guardan: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="398"/>
        <source>Ожидание кадров…</source>
        <translation>Esperando fotogramas…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 omitidos · %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4 · готовятся ядра для %5</source>
        <translation>%1 · %2 fps · CPU %3 ms · %4 omitidos · preparando los núcleos para %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · CPU %3 ms · %4 omitidos</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Carga: gráfica %1 ms por fotograma, ningún fotograma se retrasa</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: процессор %1 мс на кадр, кадр не задерживается</source>
        <translation>Carga: procesador %1 ms por fotograma, ningún fotograma se retrasa</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Modo cine desactivado: el ordenador está muy caliente. Actívelo de nuevo cuando se enfríe.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="428"/>
        <source>Кинорежим ослаблен: компьютер перегрет.</source>
        <translation>Modo cine reducido: el ordenador está caliente.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="430"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>El modo de bajo consumo está activo: el modo cine gasta la batería rápido, mejor desactívelo.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="433"/>
        <source>Видеокарта не используется (%1): кадры считает процессор.</source>
        <translation>La tarjeta gráfica no se usa (%1): el procesador calcula los fotogramas.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1=«%2» не называет устройство (auto, cpu или vulkan): выбрано auto.</source>
        <translation>%1=«%2» no nombra ningún dispositivo (auto, cpu o vulkan): se usa auto.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>TAVRILO_VULKAN_VALIDATION=«%1» — не значение переключателя (1, true, 0 или false): проверка Vulkan выключена.</source>
        <translation>TAVRILO_VULKAN_VALIDATION=«%1» no es un valor de interruptor (1, true, 0 o false): la validación de Vulkan está desactivada.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>Проверка Vulkan не включена: слой проверки не установлен (пакет vulkan-validationlayers).</source>
        <translation>La validación de Vulkan no está activa: la capa de validación no está instalada (paquete vulkan-validationlayers).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>La gráfica no da abasto: %1 ms por fotograma a %2 fps. Baje la resolución o la frecuencia, o desactive algunos efectos.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Процессор не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>El procesador no da abasto: %1 ms por fotograma a %2 fps. Baje la resolución o la frecuencia, o desactive algunos efectos.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="600"/>
        <source>тени</source>
        <translation>sombras</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="601"/>
        <source>света</source>
        <translation>luces</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="608"/>
        <source>%1 цв.</source>
        <translation>%1 col.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="689"/>
        <source>Камеры не найдены.</source>
        <translation>No se encontraron cámaras.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="774"/>
        <source>Камера остановилась: %1</source>
        <translation>La cámara se detuvo: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="775"/>
        <source>Камера не запустилась: %1</source>
        <translation>La cámara no se inició: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="90"/>
        <source>Смотрю на лицо…</source>
        <translation>Buscando el rostro…</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="92"/>
        <source>Лицо не найдено: сядьте в кадр и нажмите ещё раз.</source>
        <translation>Rostro no encontrado: colóquese en el cuadro y pulse otra vez.</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="94"/>
        <source>Поворот %1°, приближение %2×</source>
        <translation>Giro %1°, zoom %2×</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="116"/>
        <source>Кадр сохранён: %1-*.png</source>
        <translation>Fotograma guardado: %1-*.png</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="119"/>
        <source>Кадр не сохранён: %1</source>
        <translation>No se guardó el fotograma: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_makeup.cpp" line="102"/>
        <source>Образ не сохранён: %1</source>
        <translation>No se guardó el look: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="119"/>
        <source>LUT не установлен. Скачайте его из официального источника и импортируйте .cube.</source>
        <translation>No hay LUT instalado. Descárguelo de la fuente oficial e importe el .cube.</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="170"/>
        <location filename="../model/app_model_network.cpp" line="175"/>
        <location filename="../model/app_model_styles.cpp" line="451"/>
        <location filename="../model/app_model_styles.cpp" line="456"/>
        <source>LUT не импортирован: %1</source>
        <translation>No se importó el LUT: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="99"/>
        <source>%1 · анализ %2 мс</source>
        <translation>%1 · análisis %2 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо найдено</source>
        <translation>Rostro encontrado</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо не найдено</source>
        <translation>Rostro no encontrado</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="103"/>
        <source> · сегментация: </source>
        <translation> · segmentación: </translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="95"/>
        <source> · карта кожи — по силуэту человека</source>
        <translation> · mapa de piel a partir de la silueta de la persona</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="105"/>
        <source> · сегментация %1 мс</source>
        <translation> · segmentación %1 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="176"/>
        <source>Стиль не открылся: %1</source>
        <translation>No se abrió el estilo: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="239"/>
        <source>Файл текстуры этого стиля не найден.</source>
        <translation>No se encontró el archivo de textura de este estilo.</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="313"/>
        <location filename="../model/app_model_styles.cpp" line="321"/>
        <source>Стиль не сохранён: %1</source>
        <translation>No se guardó el estilo: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="340"/>
        <source>Не удалось переименовать: %1</source>
        <translation>No se pudo cambiar el nombre: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="367"/>
        <source>Не удалось удалить: %1</source>
        <translation>No se pudo eliminar: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="383"/>
        <source>Не удалось импортировать: %1</source>
        <translation>No se pudo importar: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="394"/>
        <source>Стиль импортирован, но часть его не взята: %1</source>
        <translation>Estilo importado, pero una parte no se incorporó: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="402"/>
        <location filename="../model/app_model_styles.cpp" line="486"/>
        <source>Не удалось экспортировать: %1</source>
        <translation>No se pudo exportar: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="39"/>
        <source>Без текстуры</source>
        <translation>Sin textura</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="41"/>
        <source>Плёночное зерно</source>
        <translation>Grano de película</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="43"/>
        <source>Пыль</source>
        <translation>Polvo</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="45"/>
        <source>Царапины</source>
        <translation>Arañazos</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="47"/>
        <source>Засветка плёнки</source>
        <translation>Fuga de luz</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="49"/>
        <source>Свой файл</source>
        <translation>Archivo propio</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="51"/>
        <source>2K зерно</source>
        <translation>Grano 2K</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="53"/>
        <source>Лёгкая пыль · KESTAN</source>
        <translation>Polvo ligero · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="55"/>
        <source>Плёночные царапины · KESTAN</source>
        <translation>Arañazos de película · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="57"/>
        <source>Волоски и пыль · KESTAN</source>
        <translation>Pelos y polvo · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Экран</source>
        <translation>Trama</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Перекрытие</source>
        <translation>Superponer</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Мягкий свет</source>
        <translation>Luz suave</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Умножение</source>
        <translation>Multiplicar</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Добавление</source>
        <translation>Sumar</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="172"/>
        <location filename="../model/app_model_textures.cpp" line="193"/>
        <source>Для текстуры нужна картинка или видео.</source>
        <translation>La textura necesita una imagen o un vídeo.</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="187"/>
        <source>Картинки и видео</source>
        <translation>Imágenes y vídeos</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="16"/>
        <source>Нажмите «Авто»: кадр выправится сам.</source>
        <translation>Pulsa «Auto»: la imagen se corrige sola.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="18"/>
        <source>Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии.</source>
        <translation>Activa la revisión de piel y mira el vectorscopio: la piel debe quedar junto a la línea.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="20"/>
        <source>Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока кожа не станет зелёной в проверке.</source>
        <translation>Si hay una sugerencia, pulsa «Hacia verde» o «Hacia magenta» hasta que la piel se vea verde en la revisión.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="23"/>
        <source>Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.</source>
        <translation>¿Te gusta? Guarda el estilo para volver a él con un solo clic.</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="11"/>
        <source>Нагрузка: точки лица %1 мс на кадр — процессор; кадр ждёт их не дольше 20 мс</source>
        <translation>Carga: puntos del rostro %1 ms por fotograma en el procesador; un fotograma los espera 20 ms como máximo</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="22"/>
        <source>MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · дрожание век и бровей %4 px (без сглаживания %5 px)</source>
        <translation>MediaPipe %1 fps, %2 ms por fotograma (modelo %3 ms) · temblor de párpados y cejas %4 px (sin suavizar %5 px)</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="30"/>
        <source>Лицо не найдено · %1 кадр/с</source>
        <translation>Rostro no encontrado · %1 fps</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="83"/>
        <source>Авто: анализ кадров…</source>
        <translation>Auto: analizando fotogramas…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="120"/>
        <source>Подстраиваю кожу…</source>
        <translation>Ajustando la piel…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="142"/>
        <source>За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на вкладке «Лицо».</source>
        <translation>En 5 segundos la piel no llegó a un tono normal: se mantienen los valores; revísela en la pestaña «Rostro».</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожу довёл до нормы.</source>
        <translation>La piel ya tiene un tono normal.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожа в норме, не менял.</source>
        <translation>La piel ya era normal; sin cambios.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="194"/>
        <source>Лицо не найдено: кожу не правил.</source>
        <translation>Rostro no encontrado: la piel no se corrigió.</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="53"/>
        <source>Анализ референса и кадров…</source>
        <translation>Analizando la referencia y los fotogramas…</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="79"/>
        <source>Перенос не удался</source>
        <translation>No se pudo transferir el estilo</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="937"/>
        <source>Не удалось запустить настройку OBS: %1</source>
        <translation>No se pudo iniciar la configuración de OBS: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="947"/>
        <source>Настройка OBS не закончилась за %1 с и остановлена.</source>
        <translation>La configuración de OBS no terminó en %1 s y se detuvo.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="950"/>
        <source>OBS настроен.</source>
        <translation>OBS está configurado.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="952"/>
        <source>Настройка OBS не удалась (код %1).</source>
        <translation>La configuración de OBS falló (código %1).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="954"/>
        <source>Настраиваю OBS…</source>
        <translation>Configurando OBS…</translation>
    </message>
    <message>
        <source>Файл сохранён: %1</source>
        <translation>Archivo guardado: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::NetworkCameraControls</name>
    <message>
        <location filename="../model/network_controls.cpp" line="106"/>
        <source>Декодер · %1 бит</source>
        <translation>Decodificador · %1 bits</translation>
    </message>
</context>
<context>
    <name>tavrilo::SRTMonitor</name>
    <message>
        <location filename="../model/network_monitor.cpp" line="52"/>
        <source>Выберите Blackmagic Camera.</source>
        <translation>Elija Blackmagic Camera.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="54"/>
        <source>Подключаю Blackmagic Camera…</source>
        <translation>Conectando Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="56"/>
        <source>Ожидаю поток Blackmagic Camera…</source>
        <translation>Esperando el flujo de Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="58"/>
        <source>SRT подключён. Ожидаю видеокадры…</source>
        <translation>SRT conectado. Esperando fotogramas de vídeo…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="60"/>
        <source>Прямой эфир SRT</source>
        <translation>Directo por SRT</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="62"/>
        <source>Возвращаю прежний профиль камеры…</source>
        <translation>Restaurando el perfil anterior de la cámara…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="64"/>
        <source>Ошибка SRT</source>
        <translation>Error de SRT</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="149"/>
        <source>Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.</source>
        <translation>Buscando Blackmagic Camera en la red local. Abra la aplicación en el iPhone y active HTTP Server.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="155"/>
        <source>Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на iPhone, HTTP Server включён, а телефон и этот компьютер в одной сети.</source>
        <translation>Ninguna Blackmagic Camera ha respondido. Compruebe que la app está abierta en el iPhone, que HTTP Server está activado y que el teléfono y este ordenador están en la misma red.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="310"/>
        <source>Соединение с камерой прервано.</source>
        <translation>Se perdió la conexión con la cámara.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="323"/>
        <source>Не удалось открыть приёмник SRT: %1</source>
        <translation>No se pudo abrir el receptor SRT: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="383"/>
        <source>Камера не предоставила управление разрешением: %1</source>
        <translation>La cámara no permitió controlar la resolución: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="502"/>
        <source>Не удалось вернуть прежний профиль камеры: %1</source>
        <translation>No se pudo restaurar el perfil anterior de la cámara: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::VideoMonitor</name>
    <message>
        <location filename="../model/video_monitor.cpp" line="100"/>
        <source>Не удалось воспроизвести видео. Проверьте файл и его кодек.</source>
        <translation>No se pudo reproducir el vídeo. Revise el archivo y su códec.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="40"/>
        <source>Ответ камеры не читается как JSON: %1</source>
        <translation>La respuesta de la cámara no se puede leer como JSON: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="43"/>
        <source>В ответе камеры нет ожидаемого поля «%1».</source>
        <translation>En la respuesta de la cámara falta el campo esperado «%1».</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="51"/>
        <source>Ответ камеры не является объектом JSON.</source>
        <translation>La respuesta de la cámara no es un objeto JSON.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicControlError</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="82"/>
        <source>Камера сообщила статус «%1». Откройте настройки эфира на iPhone.</source>
        <translation>La cámara indicó el estado «%1». Abra los ajustes de emisión en el iPhone.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="84"/>
        <source>Blackmagic Camera ответила HTTP %1.</source>
        <translation>Blackmagic Camera respondió HTTP %1.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="86"/>
        <source>Камера обнаружена, но её сетевой адрес недоступен.</source>
        <translation>Se encontró la cámara, pero su dirección de red no está disponible.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="88"/>
        <source>Нет доступа к локальной сети: разрешите Tavrilo связь с камерой в настройках брандмауэра.</source>
        <translation>No hay acceso a la red local: permita a Tavrilo conectar con la cámara en los ajustes del cortafuegos.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="90"/>
        <source>На камере уже запущен эфир. Остановите его, чтобы открыть монитор.</source>
        <translation>La cámara ya está emitiendo. Detenga la emisión para abrir el monitor.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="95"/>
        <source>Операция отменена.</source>
        <translation>Operación cancelada.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicStreamControl</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="258"/>
        <source>Сертификат камеры не принят: он не тот, что она показала при подключении.</source>
        <translation>No se aceptó el certificado de la cámara: no es el que mostró al conectarse.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="261"/>
        <source>Камера не ответила за %1 с.</source>
        <translation>La cámara no respondió en %1 s.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="255"/>
        <source>Ответ камеры не читается как HTTP.</source>
        <translation>La respuesta de la cámara no se puede leer como HTTP.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="264"/>
        <source>Нет связи с камерой: %1</source>
        <translation>Sin conexión con la cámara: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="337"/>
        <source>Камера ответила не «true» и не «false».</source>
        <translation>La cámara no respondió «true» ni «false».</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="278"/>
        <source>Ответ камеры больше %1 МБ, так камера не отвечает: чтение прервано.</source>
        <translation>La respuesta de la cámara supera %1 MB, y ninguna cámara responde así: lectura interrumpida.</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Could not create a temporary file for “%1”: %2.</source>
        <translation>No se pudo crear un archivo temporal para «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2.</source>
        <translation>No se pudo crear la carpeta «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash folder “%1”: %2.</source>
        <translation>No se pudo crear la carpeta de la Papelera «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash record “%1”: %2.</source>
        <translation>No se pudo crear el registro de la Papelera «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not write the Trash record “%1”: %2.</source>
        <translation>No se pudo escribir el registro de la Papelera «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not move to the Trash “%1”: %2.</source>
        <translation>No se pudo mover a la Papelera «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create “%1”: %2.</source>
        <translation>No se pudo crear «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>No se pudo abrir «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>No se pudo leer «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2.</source>
        <translation>No se pudo escribir «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not replace “%1”: %2.</source>
        <translation>No se pudo reemplazar «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not copy to a file without a name.</source>
        <translation>No se puede copiar a un archivo sin nombre.</translation>
    </message>
    <message>
        <source>Could not write a file without a name.</source>
        <translation>No se puede escribir un archivo sin nombre.</translation>
    </message>
    <message>
        <source>Could not create a file without a name.</source>
        <translation>No se puede crear un archivo sin nombre.</translation>
    </message>
    <message>
        <source>Could not create a folder without a name.</source>
        <translation>No se puede crear una carpeta sin nombre.</translation>
    </message>
    <message>
        <source>Could not move an item without a name to the Trash.</source>
        <translation>No se puede mover a la Papelera un elemento sin nombre.</translation>
    </message>
    <message>
        <source>Could not find the home folder for the Trash.</source>
        <translation>No se encontró la carpeta personal para la Papelera.</translation>
    </message>
    <message>
        <source>Could not move “%1” to the Trash: it lies on another file system.</source>
        <translation>No se pudo mover «%1» a la Papelera: está en otro sistema de archivos.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>“%1” is not a regular file and was not read.</source>
        <translation>«%1» no es un archivo normal y no se ha leído.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 and was not read.</source>
        <translation>«%1» ocupa más de %2 y no se ha leído.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text.</source>
        <translation>«%1» no es texto UTF-8.</translation>
    </message>
    <message>
        <source>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</source>
        <translation>una LUT 1D: solo se admiten tablas 3D (LUT_3D_SIZE)</translation>
    </message>
    <message>
        <source>no LUT_3D_SIZE: not a 3D .cube</source>
        <translation>falta LUT_3D_SIZE: no es un .cube 3D</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE %1 needs %2 values, the file has %3</source>
        <translation>LUT_3D_SIZE %1 necesita %2 valores, el archivo tiene %3</translation>
    </message>
    <message>
        <source>DOMAIN_MAX must be above DOMAIN_MIN</source>
        <translation>DOMAIN_MAX debe ser mayor que DOMAIN_MIN</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE must be a whole number from 2 to 65</source>
        <translation>LUT_3D_SIZE debe ser un número entero de 2 a 65</translation>
    </message>
    <message>
        <source>DOMAIN_MIN needs three numbers</source>
        <translation>DOMAIN_MIN necesita tres números</translation>
    </message>
    <message>
        <source>DOMAIN_MAX needs three numbers</source>
        <translation>DOMAIN_MAX necesita tres números</translation>
    </message>
    <message>
        <source>expected three numbers</source>
        <translation>se esperaban tres números</translation>
    </message>
    <message>
        <source>values before LUT_3D_SIZE</source>
        <translation>valores antes de LUT_3D_SIZE</translation>
    </message>
    <message>
        <source>more values than LUT_3D_SIZE³</source>
        <translation>más valores que LUT_3D_SIZE³</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>línea %1: %2</translation>
    </message>
    <message>
        <source>not valid JSON</source>
        <translation>no es JSON válido</translation>
    </message>
    <message>
        <source>a style file must be a JSON object</source>
        <translation>un archivo de estilo debe ser un objeto JSON</translation>
    </message>
    <message>
        <source>not a style file: &quot;format&quot; must be &quot;quillet.style&quot;</source>
        <translation>no es un archivo de estilo: «format» debe ser «quillet.style»</translation>
    </message>
    <message>
        <source>written by a newer version (%1); unknown fields are kept but not used</source>
        <translation>escrito por una versión más reciente (%1): los campos desconocidos se conservan pero no se usan</translation>
    </message>
    <message>
        <source>source.type: unknown value &quot;%1&quot;, using &quot;manual&quot;</source>
        <translation>source.type: valor desconocido «%1», se usa «manual»</translation>
    </message>
    <message>
        <source>params: missing, using default values</source>
        <translation>params: falta, se usan los valores predeterminados</translation>
    </message>
    <message>
        <source>%1: expected an object, ignored</source>
        <translation>%1: se esperaba un objeto, se omite</translation>
    </message>
    <message>
        <source>%1: expected true or false, ignored</source>
        <translation>%1: se esperaba true o false, se omite</translation>
    </message>
    <message>
        <source>%1: expected text, ignored</source>
        <translation>%1: se esperaba texto, se omite</translation>
    </message>
    <message>
        <source>%1: expected a number, ignored</source>
        <translation>%1: se esperaba un número, se omite</translation>
    </message>
    <message>
        <source>%1: value is not a usable number, ignored</source>
        <translation>%1: el número no sirve, se omite</translation>
    </message>
    <message>
        <source>%1: expected [r, g, b], ignored</source>
        <translation>%1: se esperaba [r, g, b], se omite</translation>
    </message>
    <message>
        <source>%1: out of range, clamped</source>
        <translation>%1: fuera de rango, ajustado al límite</translation>
    </message>
    <message>
        <source>%1: %2 is outside [%3, %4], set to %5</source>
        <translation>%1: %2 está fuera de [%3, %4], se usa %5</translation>
    </message>
    <message>
        <source>style has too many members (more than %1)</source>
        <translation>El estilo es demasiado grande: tiene más de %1 elementos</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million a picture may have</source>
        <translation>la imagen tiene %1 × %2 píxeles, más de los %3 millones que puede tener</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</source>
        <translation>la imagen tiene %1 × %2 píxeles, más de los %3 millones que puede tener un PNG entrelazado</translation>
    </message>
    <message>
        <source>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</source>
        <translation>el PNG contiene %1 MB de datos de píxeles, más de los %2 MB que se decodifican a tiempo</translation>
    </message>
    <message>
        <source>the PNG is wider or taller than %1 pixels</source>
        <translation>el PNG es más ancho o alto que %1 píxeles</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>la imagen PNG está dañada o es de un tipo que aquí no se lee (%1)</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or cut short (%1)</source>
        <translation>la imagen PNG está dañada o cortada (%1)</translation>
    </message>
    <message>
        <source>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</source>
        <translation>el JPEG tiene muestras de %1 bits; solo se leen JPEG de 8 bits</translation>
    </message>
    <message>
        <source>the JPEG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>la imagen JPEG está dañada o es de un tipo que aquí no se lee (%1)</translation>
    </message>
    <message>
        <source>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</source>
        <translation>el JPEG está guardado en varios barridos y necesita %1 MB para decodificarse, más de los %2 MB permitidos</translation>
    </message>
    <message>
        <source>the picture has too many scans</source>
        <translation>la imagen tiene demasiados barridos</translation>
    </message>
    <message>
        <source>the JPEG picture is cut short</source>
        <translation>la imagen JPEG está cortada</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>la imagen es demasiado grande</translation>
    </message>
    <message>
        <source>the file is not a PNG or JPEG picture</source>
        <translation>el archivo no es una imagen PNG o JPEG</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>el archivo no se puede leer</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>the file is too large for a picture</source>
        <translation>el archivo es demasiado grande para una imagen</translation>
    </message>
    <message>
        <source>the picture breaks the reader&apos;s limits</source>
        <translation>la imagen supera los límites del lector</translation>
    </message>
    <message>
        <source>the picture does not decode</source>
        <translation>la imagen no se decodifica</translation>
    </message>
    <message>
        <source>the JPEG&apos;s size is not the one its header was checked with</source>
        <translation>el tamaño del JPEG no es el que se comprobó en su cabecera</translation>
    </message>
    <message>
        <source>The LUT is larger than %1, more than the engine reads, and was not stored.</source>
        <translation>La LUT ocupa más de %1, más de lo que lee el procesado, y no se ha guardado.</translation>
    </message>
    <message>
        <source>The texture extension “%1” cannot be part of a file name.</source>
        <translation>La extensión de textura «%1» no puede formar parte de un nombre de archivo.</translation>
    </message>
    <message>
        <source>Could not read the size of “%1”: %2.</source>
        <translation>No se pudo leer el tamaño de «%1»: %2.</translation>
    </message>
    <message>
        <source>texture: the embedded picture is larger than 32 MiB and was left out</source>
        <translation>textura: la imagen incrustada ocupa más de 32 MiB y no se ha incluido</translation>
    </message>
    <message>
        <source>texture: the embedded picture is not valid base64 and was left out</source>
        <translation>textura: la imagen incrustada no es base64 válido y no se ha incluido</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture file name; the picture was left out</source>
        <translation>textura: «%1» no sirve como nombre de archivo de imagen; la imagen no se ha incluido</translation>
    </message>
    <message>
        <source>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>textura: los datos incrustados de «%1» no son una imagen PNG o JPEG válida (%2) y no se han incluido</translation>
    </message>
    <message>
        <source>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>textura: el archivo de «%1» no es una imagen PNG o JPEG válida (%2) y no se ha incluido</translation>
    </message>
    <message>
        <source>texture: “%1” is not a regular file; the texture was left out</source>
        <translation>textura: «%1» no es un archivo normal; la textura no se ha incluido</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture or video file name; the texture was left out</source>
        <translation>textura: «%1» no sirve como nombre de archivo de imagen o vídeo; la textura no se ha incluido</translation>
    </message>
    <message>
        <source>texture: “%1” is neither embedded nor beside the style; the texture was left out</source>
        <translation>textura: «%1» no está ni dentro del estilo ni a su lado; la textura no se ha incluido</translation>
    </message>
    <message>
        <source>lut: the name “%1” is not a usable .cube file name; the LUT was left out</source>
        <translation>LUT: «%1» no sirve como nombre de archivo .cube; la LUT no se ha incluido</translation>
    </message>
    <message>
        <source>lut: “%1” is neither embedded nor beside the style; the LUT was left out</source>
        <translation>LUT: «%1» no está ni dentro del estilo ni a su lado; la LUT no se ha incluido</translation>
    </message>
    <message>
        <source>lut: %1; the LUT was left out</source>
        <translation>LUT: %1 La LUT no se ha incluido.</translation>
    </message>
    <message>
        <source>lut: %1 The LUT was left out</source>
        <translation>LUT: %1 La LUT no se ha incluido.</translation>
    </message>
    <message>
        <source>“%1” could not be read and is not overwritten.</source>
        <translation>«%1» no se pudo leer y no se sobrescribe.</translation>
    </message>
    <message>
        <source>The makeup looks would take more than %1 MiB in “%2”.</source>
        <translation>Los looks de maquillaje ocuparían más de %1 MiB en «%2».</translation>
    </message>
    <message>
        <source>%1: longer than %2 bytes</source>
        <translation>%1: más de %2 bytes</translation>
    </message>
    <message>
        <source>The written style would be larger than %1, more than the library reads, and was not written.</source>
        <translation>El estilo escrito ocuparía más de %1, más de lo que lee la biblioteca; no se ha escrito.</translation>
    </message>
    <message>
        <source>The name is longer than %1 bytes.</source>
        <translation>El nombre tiene más de %1 bytes.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be read, so it is left as it is and the preferences are not saved. %2</source>
        <translation>no se pudo leer el archivo «%1»: se deja como está y los ajustes no se guardan. %2</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2); it was kept as “%3” and the preferences start empty.</source>
        <translation>el archivo «%1» no se pudo usar (%2): se guardó como «%3» y los ajustes empiezan de nuevo.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside (%3); preferences stay in memory and are not saved.</source>
        <translation>el archivo «%1» no se pudo usar (%2) ni apartar (%3): los ajustes quedan en memoria y no se guardan.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside; preferences stay in memory and are not saved.</source>
        <translation>el archivo «%1» no se pudo usar (%2) ni apartar: los ajustes quedan en memoria y no se guardan.</translation>
    </message>
    <message>
        <source>The preferences could not be saved in “%1”. %2</source>
        <translation>no se pudieron escribir en «%1». %2</translation>
    </message>
    <message>
        <source>A preference was not stored: its key is not UTF-8 text.</source>
        <translation>un ajuste no se guardó: su nombre no es texto UTF-8.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it is %2.</source>
        <translation>el ajuste «%1» no se guardó: su valor no se puede guardar (%2).</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would be %2.</source>
        <translation>el ajuste «%1» no se guardó: el archivo de ajustes sería %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would hold %2.</source>
        <translation>el ajuste «%1» no se guardó: el archivo de ajustes tendría %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it would take the room kept for the application&apos;s own settings.</source>
        <translation>el ajuste «%1» no se guardó: ocuparía el espacio reservado para los ajustes propios de la aplicación.</translation>
    </message>
    <message>
        <source>it leaves no room for the application&apos;s own settings</source>
        <translation>no deja espacio para los ajustes propios de la aplicación</translation>
    </message>
    <message>
        <source>written again it would be larger than %1 MiB</source>
        <translation>escrito de nuevo ocuparía más de %1 MiB</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>ocupa más de %1 MiB</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>está anidado en más de %1 niveles</translation>
    </message>
    <message>
        <source>it holds more than %1 values</source>
        <translation>contiene más de %1 valores</translation>
    </message>
    <message>
        <source>it is not valid JSON</source>
        <translation>no es JSON válido</translation>
    </message>
    <message>
        <source>it does not hold a dictionary</source>
        <translation>no contiene un diccionario</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>mayor de %1 MiB</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>más de %1 valores</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>contiene %1</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>anidado a más de %1 niveles</translation>
    </message>
    <message>
        <source>an integer above the 64-bit signed range</source>
        <translation>un entero por encima del rango de 64 bits con signo</translation>
    </message>
    <message>
        <source>a number that is not finite</source>
        <translation>un número que no es finito</translation>
    </message>
    <message>
        <source>text that is not UTF-8</source>
        <translation>texto que no es UTF-8</translation>
    </message>
    <message>
        <source>a dictionary key that is not UTF-8</source>
        <translation>una clave de diccionario que no es UTF-8</translation>
    </message>
    <message>
        <source>an empty (null) value</source>
        <translation>un valor vacío (null)</translation>
    </message>
    <message>
        <source>a value that failed to parse</source>
        <translation>un valor que no se pudo leer</translation>
    </message>
    <message>
        <source>a value of unknown kind</source>
        <translation>un valor de tipo desconocido</translation>
    </message>
    <message>
        <source>a data value that is not base64 text</source>
        <translation>datos que no son texto base64</translation>
    </message>
    <message>
        <source>a dictionary key “%1” with a lone &quot;$&quot;</source>
        <translation>una clave de diccionario «%1» con un «$» suelto</translation>
    </message>
    <message>
        <source>the model takes %1 × %2 × %3 = %4 values, not %5</source>
        <translation>el modelo acepta %1 × %2 × %3 = %4 valores, no %5</translation>
    </message>
    <message>
        <source>the model could not run: %1</source>
        <translation>el modelo no pudo ejecutarse: %1</translation>
    </message>
    <message>
        <source>the model gave %1 outputs instead of %2</source>
        <translation>el modelo dio %1 salidas en lugar de %2</translation>
    </message>
    <message>
        <source>output %1 is not a continuous float tensor</source>
        <translation>la salida %1 no es un tensor float continuo</translation>
    </message>
    <message>
        <source>model %1: %2</source>
        <translation>modelo %1: %2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>not an ONNX model, or the file is truncated</source>
        <translation>no es un modelo ONNX, o el archivo está truncado</translation>
    </message>
    <message>
        <source>it has %1 inputs; one picture is expected</source>
        <translation>tiene %1 entradas; se espera una imagen</translation>
    </message>
    <message>
        <source>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</source>
        <translation>su entrada %1 %2 no es una imagen float de tamaño fijo [1, canales (1 a 4), alto, ancho]</translation>
    </message>
    <message>
        <source>it has no outputs</source>
        <translation>no tiene salidas</translation>
    </message>
    <message>
        <source>OpenCV cannot load it: %1</source>
        <translation>OpenCV no puede cargarlo: %1</translation>
    </message>
    <message>
        <source>OpenCV cannot load it</source>
        <translation>OpenCV no puede cargarlo</translation>
    </message>
    <message>
        <source>output %1 has %2 values, but the file declares %3</source>
        <translation>la salida %1 tiene %2 valores, pero el archivo declara %3</translation>
    </message>
    <message>
        <source>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</source>
        <translation>las salidas del detector de caras no son 512 y 384 anclas de puntuaciones y recuadros</translation>
    </message>
    <message>
        <source>the face detector does not take a square colour picture of 128 or 256 pixels</source>
        <translation>el detector de caras no acepta una imagen en color cuadrada de 128 o 256 píxeles</translation>
    </message>
    <message>
        <source>the iris model gave too few values</source>
        <translation>el modelo del iris dio muy pocos valores</translation>
    </message>
    <message>
        <source>the face-mesh model is needed</source>
        <translation>se necesita el modelo de malla facial</translation>
    </message>
    <message>
        <source>the face-mesh and iris models must take a square colour picture</source>
        <translation>los modelos de malla facial e iris deben aceptar una imagen en color cuadrada</translation>
    </message>
    <message>
        <source>the face-mesh model gave no points or no face score</source>
        <translation>el modelo de malla facial no dio puntos o no dio la puntuación de la cara</translation>
    </message>
    <message>
        <source>the model %1 does not load</source>
        <translation>el modelo %1 no se carga</translation>
    </message>
    <message>
        <source>the person segmentation network does not take an RGB picture</source>
        <translation>la red de segmentación de personas no acepta una imagen RGB</translation>
    </message>
    <message>
        <source>unexpected output</source>
        <translation>salida inesperada del modelo</translation>
    </message>
    <message>
        <source>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</source>
        <translation>%1: el modelo de segmentación de personas acepta imágenes de %2 × %3 × %4, no de 256 × 256 × 3</translation>
    </message>
    <message>
        <source>the colour profile cannot be read</source>
        <translation>el perfil de color no se puede leer</translation>
    </message>
    <message>
        <source>the colour profile is not an RGB profile</source>
        <translation>el perfil de color no es RGB</translation>
    </message>
    <message>
        <source>no sRGB profile</source>
        <translation>no hay perfil sRGB</translation>
    </message>
    <message>
        <source>the colour profile gives no conversion to sRGB</source>
        <translation>el perfil de color no permite convertir a sRGB</translation>
    </message>
    <message>
        <source>capture: %1 has no format %2</source>
        <translation>captura: %1 no tiene el formato %2</translation>
    </message>
    <message>
        <source>capture: %1 cannot run its format at %2 frames per second</source>
        <translation>captura: %1 no puede grabar en su formato a %2 fotogramas por segundo</translation>
    </message>
    <message>
        <source>capture: no frame handler is set</source>
        <translation>captura: nadie recibe los fotogramas</translation>
    </message>
    <message>
        <source>capture: %1 offers no format</source>
        <translation>captura: %1 no ofrece ningún formato</translation>
    </message>
    <message>
        <source>capture: the camera was disconnected</source>
        <translation>captura: la cámara se desconectó</translation>
    </message>
    <message>
        <source>capture: no camera has the id &quot;%1&quot;</source>
        <translation>captura: ninguna cámara tiene el identificador «%1»</translation>
    </message>
    <message>
        <source>capture: no frame buffer: %1</source>
        <translation>captura: no hay búfer para el fotograma: %1</translation>
    </message>
    <message>
        <source>capture: %1 does not offer that format</source>
        <translation>captura: %1 no ofrece ese formato</translation>
    </message>
    <message>
        <source>capture: %1 refused the format: %2</source>
        <translation>captura: %1 rechazó el formato: %2</translation>
    </message>
    <message>
        <source>capture: %1 chose %2x%3 instead of %4x%5</source>
        <translation>captura: %1 eligió %2x%3 en lugar de %4x%5</translation>
    </message>
    <message>
        <source>capture: %1 has no stream buffers: %2</source>
        <translation>captura: %1 no tiene búferes de flujo: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not described: %2</source>
        <translation>captura: %1: búfer de flujo no descrito: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not mapped: %2</source>
        <translation>captura: %1: búfer de flujo no mapeado: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not queued: %2</source>
        <translation>captura: %1: búfer de flujo no puesto en cola: %2</translation>
    </message>
    <message>
        <source>capture: %1 does not stream: %2</source>
        <translation>captura: %1 no transmite: %2</translation>
    </message>
    <message>
        <source>capture: the stream is not running</source>
        <translation>captura: el flujo no está en marcha</translation>
    </message>
    <message>
        <source>capture: waiting for a frame failed: %1</source>
        <translation>captura: falló la espera de un fotograma: %1</translation>
    </message>
    <message>
        <source>capture: no frame from the camera: %1</source>
        <translation>captura: ningún fotograma de la cámara: %1</translation>
    </message>
    <message>
        <source>capture: a stream buffer could not be queued again: %1</source>
        <translation>captura: no se pudo volver a poner en cola un búfer de flujo: %1</translation>
    </message>
    <message>
        <source>capture: cannot open %1 (%2): %3</source>
        <translation>captura: no se puede abrir %1 (%2): %3</translation>
    </message>
    <message>
        <source>camera file %1: %2</source>
        <translation>archivo de cámara %1: %2</translation>
    </message>
    <message>
        <source>camera file %1: no video stream that can be decoded</source>
        <translation>archivo de cámara %1: no hay ningún flujo de vídeo que se pueda decodificar</translation>
    </message>
    <message>
        <source>camera file %1: out of memory</source>
        <translation>archivo de cámara %1: memoria agotada</translation>
    </message>
    <message>
        <source>camera file %1: picture size %2x%3 is not usable</source>
        <translation>archivo de cámara %1: el tamaño de imagen %2x%3 no sirve</translation>
    </message>
    <message>
        <source>camera file %1: no picture could be decoded</source>
        <translation>archivo de cámara %1: no se pudo decodificar ninguna imagen</translation>
    </message>
    <message>
        <source>camera file %1: cannot start again: %2</source>
        <translation>archivo de cámara %1: no puede volver a empezar: %2</translation>
    </message>
    <message>
        <source>camera file %1 changed since it was listed</source>
        <translation>el archivo de cámara %1 cambió desde que se listó</translation>
    </message>
    <message>
        <source>camera file: the stream is not running</source>
        <translation>archivo de cámara: el flujo no está en marcha</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert %2</source>
        <translation>archivo de cámara %1: no se puede convertir %2</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert this pixel format</source>
        <translation>archivo de cámara %1: no se puede convertir este formato de píxeles</translation>
    </message>
    <message>
        <source>camera file %1: a frame could not be converted</source>
        <translation>archivo de cámara %1: no se pudo convertir un fotograma</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>error desconocido</translation>
    </message>
    <message>
        <source>shader compilation failed: %1</source>
        <translation>falló la compilación de los shaders: %1</translation>
    </message>
    <message>
        <source>kernel not found: %1</source>
        <translation>kernel no encontrado: %1</translation>
    </message>
    <message>
        <source>cannot create pipeline %1: %2</source>
        <translation>no se puede crear la canalización %1: %2</translation>
    </message>
    <message>
        <source>cannot create the glow textures</source>
        <translation>no se pueden crear las texturas del resplandor</translation>
    </message>
    <message>
        <source>cannot create the depth-of-field textures</source>
        <translation>no se pueden crear las texturas de la profundidad de campo</translation>
    </message>
    <message>
        <source>the device cannot hold the engine&apos;s fixed textures</source>
        <translation>el dispositivo no puede alojar las texturas fijas del procesamiento</translation>
    </message>
    <message>
        <source>the Vulkan validation layer is not installed</source>
        <translation>la capa de validación de Vulkan no está instalada</translation>
    </message>
    <message>
        <source>%1 failed (VkResult %2)</source>
        <translation>la llamada %1 falló (VkResult %2)</translation>
    </message>
    <message>
        <source>no Vulkan driver</source>
        <translation>no hay ningún controlador Vulkan</translation>
    </message>
    <message>
        <source>cannot listen to the Vulkan validation layer</source>
        <translation>no se pueden recibir los mensajes de la capa de validación de Vulkan</translation>
    </message>
    <message>
        <source>no Vulkan device that can run the kernels</source>
        <translation>no hay ningún dispositivo Vulkan que pueda ejecutar los kernels</translation>
    </message>
    <message>
        <source>only a CPU-type Vulkan device (%1)</source>
        <translation>solo hay un dispositivo Vulkan que calcula en el procesador (%1)</translation>
    </message>
    <message>
        <source>cannot create a sampler</source>
        <translation>no se puede crear un muestreador</translation>
    </message>
    <message>
        <source>cannot create a command pool</source>
        <translation>no se puede crear un grupo de comandos</translation>
    </message>
    <message>
        <source>cannot allocate device memory</source>
        <translation>no se puede reservar memoria del dispositivo</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>la comprobación se detuvo</translation>
    </message>
    <message>
        <source>the device cannot hold the test frame</source>
        <translation>el dispositivo no puede alojar el fotograma de prueba</translation>
    </message>
    <message>
        <source>the test frame failed: %1</source>
        <translation>el fotograma de prueba falló: %1</translation>
    </message>
    <message>
        <source>the test frame cannot be read back</source>
        <translation>no se puede leer de vuelta el fotograma de prueba</translation>
    </message>
    <message>
        <source>no device or no pipeline</source>
        <translation>no hay dispositivo o no hay canalización</translation>
    </message>
    <message>
        <source>the processor cannot grade the test frame</source>
        <translation>el procesador no puede procesar el fotograma de prueba</translation>
    </message>
    <message>
        <source>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</source>
        <translation>el fotograma de prueba difiere del del procesador hasta en %1 códigos en %2 de %3 canales</translation>
    </message>
    <message>
        <source>this build has no Vulkan support</source>
        <translation>esta compilación no admite Vulkan</translation>
    </message>
    <message>
        <source>the graphics card cannot take the camera&apos;s planes</source>
        <translation>la tarjeta gráfica no puede recibir los planos del fotograma de la cámara</translation>
    </message>
    <message>
        <source>the graphics card cannot make the frame&apos;s textures</source>
        <translation>la tarjeta gráfica no puede crear las texturas del fotograma</translation>
    </message>
    <message>
        <source>the graphics card was lost: %1</source>
        <translation>se perdió la tarjeta gráfica: %1</translation>
    </message>
    <message>
        <source>the graphics card failed a frame: %1</source>
        <translation>la tarjeta gráfica falló en un fotograma: %1</translation>
    </message>
</context>
</TS>
