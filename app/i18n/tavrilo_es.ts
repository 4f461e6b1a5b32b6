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
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами Mac может не успевать.</source>
        <translation>4K tiene 4 veces más píxeles que 1080p. Con todos los efectos, el Mac puede no dar abasto.</translation>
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
    <name>CorrectionPanel</name>
    <message>
        <location filename="../gui/qml/CorrectionPanel.qml" line="72"/>
        <source>Нажмите на инструмент выше, чтобы настроить его</source>
        <translation>Pulse una herramienta de arriba para ajustarla</translation>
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
        <translation>Archivo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Monitor de vídeo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="103"/>
        <source>Настройки…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="108"/>
        <source>Выход</source>
        <translation>Salir</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="115"/>
        <source>Справка</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="119"/>
        <source>Показать подсказки</source>
        <translation>Mostrar consejos</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="266"/>
        <source>Сохранить как стиль</source>
        <translation>Guardar como estilo</translation>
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
        <location filename="../gui/qml/Sidebar.qml" line="205"/>
        <source>Переименовать стиль</source>
        <translation>Cambiar nombre del estilo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="215"/>
        <source>Удалить стиль «%1»?</source>
        <translation>¿Eliminar el estilo «%1»?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="235"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>El archivo del estilo irá a la Papelera, desde donde se puede recuperar.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="252"/>
        <source>Удалить</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="264"/>
        <source>Отмена</source>
        <translation>Cancelar</translation>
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
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="236"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>No se pudo iniciar el procesado: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="243"/>
        <source>Нет доступа к камере. Разрешите его в Системных настройках → Конфиденциальность и безопасность → Камера.</source>
        <translation>No hay acceso a la cámara. Permítalo en Ajustes del Sistema → Privacidad y seguridad → Cámara.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="381"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Los ajustes no se guardan: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="405"/>
        <source>Ожидание кадров…</source>
        <translation>Esperando fotogramas…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="410"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 omitidos</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Carga: gráfica %1 ms por fotograma, ningún fotograma se retrasa</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="432"/>
        <source>Кинорежим выключен: Mac сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Modo cine desactivado: el Mac está muy caliente. Actívelo de nuevo cuando se enfríe.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="434"/>
        <source>Кинорежим ослаблен: Mac перегрет.</source>
        <translation>Modo cine reducido: el Mac está caliente.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="436"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>El modo de bajo consumo está activo: el modo cine gasta la batería rápido, mejor desactívelo.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="443"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>La gráfica no da abasto: %1 ms por fotograma a %2 fps. Baje la resolución o la frecuencia, o desactive algunos efectos.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="613"/>
        <source>тени</source>
        <translation>sombras</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="614"/>
        <source>света</source>
        <translation>luces</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="621"/>
        <source>%1 цв.</source>
        <translation>%1 col.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="702"/>
        <source>Камеры не найдены.</source>
        <translation>No se encontraron cámaras.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="785"/>
        <source>Камера остановилась: %1</source>
        <translation>La cámara se detuvo: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="786"/>
        <source>Камера не запустилась: %1</source>
        <translation>La cámara no se inició: %1</translation>
    </message>
</context>
</TS>
