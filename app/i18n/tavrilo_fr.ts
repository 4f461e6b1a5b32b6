<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="ru_RU">
<context>
    <name>ActionBar</name>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="49"/>
        <source>Отменить изменения инструмента</source>
        <translation>Annuler les modifications de l&apos;outil</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="58"/>
        <source>Сбросить</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="67"/>
        <source>Сохранить как стиль</source>
        <translation>Enregistrer comme style</translation>
    </message>
    <message>
        <location filename="../gui/qml/ActionBar.qml" line="76"/>
        <source>Применить</source>
        <translation>Appliquer</translation>
    </message>
</context>
<context>
    <name>AppLanguage</name>
    <message>
        <location filename="../gui/app_language.cpp" line="35"/>
        <source>Как в системе</source>
        <translation>Langue du système</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <location filename="../model/network_source.cpp" line="8"/>
        <source>Сетевая камера пока недоступна.</source>
        <translation>La caméra réseau n&apos;est pas encore disponible.</translation>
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
        <translation>%1 i/s</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="44"/>
        <source>Разрешение</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="67"/>
        <source>Частота</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="80"/>
        <source>Сейчас частоту задаёт режим «24 кадра» на вкладке «Кино».</source>
        <translation>La cadence est fixée par le mode « 24 images » de l&apos;onglet « Cinéma ».</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="92"/>
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами Mac может не успевать.</source>
        <translation>La 4K compte 4 fois plus de pixels que le 1080p. Avec tous les effets, le Mac peut ne pas suivre.</translation>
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
        <translation>Caméra de l&apos;iPhone</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraPicker.qml" line="39"/>
        <source>Камера</source>
        <translation>Caméra</translation>
    </message>
</context>
<context>
    <name>CompareLabels</name>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="23"/>
        <source>После</source>
        <translation>Après</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompareLabels.qml" line="29"/>
        <source>До</source>
        <translation>Avant</translation>
    </message>
</context>
<context>
    <name>CorrectionPanel</name>
    <message>
        <location filename="../gui/qml/CorrectionPanel.qml" line="72"/>
        <source>Нажмите на инструмент выше, чтобы настроить его</source>
        <translation>Cliquez sur un outil ci-dessus pour le régler</translation>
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
        <translation>Fichier</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Moniteur vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="103"/>
        <source>Настройки…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="108"/>
        <source>Выход</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="115"/>
        <source>Справка</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="119"/>
        <source>Показать подсказки</source>
        <translation>Afficher les conseils</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="266"/>
        <source>Сохранить как стиль</source>
        <translation>Enregistrer comme style</translation>
    </message>
</context>
<context>
    <name>NameSheet</name>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="44"/>
        <source>Название</source>
        <translation>Nom</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="60"/>
        <source>Отмена</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../gui/qml/NameSheet.qml" line="66"/>
        <source>Сохранить</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>OutputSection</name>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="22"/>
        <source>Отдавать как камеру «Tavrilo» (PipeWire, V4L2)</source>
        <translation>Proposer comme caméra « Tavrilo » (PipeWire, V4L2)</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Программа получает кадры</source>
        <translation>Un programme reçoit les images</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Ждёт, когда программа выберет камеру «Tavrilo»</source>
        <translation>En attente qu&apos;un programme choisisse la caméra « Tavrilo »</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Скрыть</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="73"/>
        <source>Как подключить</source>
        <translation>Comment connecter</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="81"/>
        <source>Цвет для OBS настраивается автоматически.</source>
        <translation>La couleur pour OBS est réglée automatiquement.</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="104"/>
        <source>Настроить OBS…</source>
        <translation>Configurer OBS…</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="112"/>
        <source>1. В OBS: Источники → «+» → «Камера PipeWire» (PipeWire Camera Source), камера «Tavrilo». Где её нет — «Устройство захвата видео (V4L2)», устройство «Tavrilo».
2. В Zoom, Meet, Discord и браузере выберите камеру «Tavrilo»: браузеры и портал камер видят её через PipeWire, остальные программы — через v4l2loopback.
3. Устройство v4l2loopback: sudo apt install v4l2loopback-dkms, затем sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</source>
        <translation>1. Dans OBS : Sources → « + » → « Caméra PipeWire » (PipeWire Camera Source), caméra « Tavrilo ». À défaut, « Périphérique de capture vidéo (V4L2) », périphérique « Tavrilo ».
2. Dans Zoom, Meet, Discord et le navigateur, choisissez la caméra « Tavrilo » : les navigateurs et le portail des caméras la voient par PipeWire, les autres programmes par v4l2loopback.
3. Le périphérique v4l2loopback : sudo apt install v4l2loopback-dkms, puis sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="15"/>
        <source>Настройки</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="37"/>
        <source>Основное</source>
        <translation>Général</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="41"/>
        <source>О программе</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="63"/>
        <source>Язык</source>
        <translation>Langue</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="85"/>
        <source>Язык сменится после перезапуска приложения.</source>
        <translation>La langue changera au redémarrage de l&apos;application.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="92"/>
        <source>Перезапустить</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="127"/>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="142"/>
        <source>Проверить обновления</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="159"/>
        <source>Это последняя версия</source>
        <translation>C&apos;est la dernière version</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="161"/>
        <source>Не удалось проверить, нет связи с сайтом</source>
        <translation>Vérification impossible : le site est injoignable</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="164"/>
        <source>Вышла версия %1</source>
        <translation>La version %1 est sortie</translation>
    </message>
    <message>
        <location filename="../gui/qml/SettingsWindow.qml" line="172"/>
        <source>Скачать</source>
        <translation>Télécharger</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="49"/>
        <location filename="../gui/qml/Sidebar.qml" line="50"/>
        <source>Настройки</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="63"/>
        <source>Раздел</source>
        <translation>Section</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="205"/>
        <source>Переименовать стиль</source>
        <translation>Renommer le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="215"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Supprimer le style « %1 » ?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="235"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>Le fichier du style ira dans la Corbeille, d&apos;où il peut être restauré.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="252"/>
        <source>Удалить</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="264"/>
        <source>Отмена</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>SidebarTab</name>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="30"/>
        <source>Кадр</source>
        <translation>Cadre</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="32"/>
        <source>Лицо</source>
        <translation>Visage</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="34"/>
        <source>Макияж</source>
        <translation>Maquillage</translation>
    </message>
    <message>
        <location filename="../gui/sidebar_tab.cpp" line="36"/>
        <source>Кино</source>
        <translation>Cinéma</translation>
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
        <translation>Caractère du halo</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Классический</source>
        <translation>Classique</translation>
    </message>
    <message>
        <location filename="../gui/qml/SliderEditor.qml" line="38"/>
        <source>Мягкий плёночный</source>
        <translation>Film doux</translation>
    </message>
</context>
<context>
    <name>ToningPanel</name>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="92"/>
        <source>Сбросить тонирование «%1»</source>
        <translation>Réinitialiser le virage « %1 »</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="103"/>
        <source>Сила</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="117"/>
        <source>Тени</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="127"/>
        <source>Света</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="138"/>
        <source>Баланс</source>
        <translation>Équilibre</translation>
    </message>
</context>
<context>
    <name>ToolCarousel</name>
    <message>
        <location filename="../gui/qml/ToolCarousel.qml" line="92"/>
        <source>%1: не изменено</source>
        <translation>%1 : inchangé</translation>
    </message>
</context>
<context>
    <name>ToolCatalogue</name>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="38"/>
        <source>Красный</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="39"/>
        <source>Оранжевый</source>
        <translation>Orange</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="40"/>
        <source>Жёлтый</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="41"/>
        <source>Зелёный</source>
        <translation>Vert</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="42"/>
        <source>Бирюзовый</source>
        <translation>Turquoise</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="43"/>
        <source>Синий</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="44"/>
        <source>Фиолетовый</source>
        <translation>Violet</translation>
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
        <translation>Exposition</translation>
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
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="148"/>
        <location filename="../model/tool_catalogue.cpp" line="233"/>
        <source>Засветы</source>
        <translation>Blancs</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="150"/>
        <location filename="../model/tool_catalogue.cpp" line="236"/>
        <source>Тени</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="152"/>
        <location filename="../model/tool_catalogue.cpp" line="239"/>
        <source>Чёрные</source>
        <translation>Noirs</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="154"/>
        <source>Баланс белого</source>
        <translation>Balance des blancs</translation>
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
        <translation>Densité</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="160"/>
        <source>Тонирование</source>
        <translation>Virage</translation>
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
        <translation>Netteté</translation>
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
        <translation>Lueur</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="172"/>
        <source>Ореол</source>
        <translation>Halo</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="174"/>
        <source>Зерно</source>
        <translation>Grain</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="242"/>
        <source>Температура</source>
        <translation>Température</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="244"/>
        <source>Оттенок</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="256"/>
        <location filename="../model/tool_catalogue.cpp" line="271"/>
        <location filename="../model/tool_catalogue.cpp" line="276"/>
        <location filename="../model/tool_catalogue.cpp" line="281"/>
        <source>Сила</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="258"/>
        <location filename="../model/tool_catalogue.cpp" line="273"/>
        <location filename="../model/tool_catalogue.cpp" line="278"/>
        <location filename="../model/tool_catalogue.cpp" line="283"/>
        <source>Размер</source>
        <translation>Taille</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="260"/>
        <source>Округление</source>
        <translation>Arrondi</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="262"/>
        <source>Овал</source>
        <translation>Ovale</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="303"/>
        <source>Для стрима (крупнее, сжимается лучше)</source>
        <translation>Pour le streaming (plus gros, se compresse mieux)</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="368"/>
        <source>Весь кадр</source>
        <translation>Image entière</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="370"/>
        <source>Кожа</source>
        <translation>Peau</translation>
    </message>
    <message>
        <location filename="../model/tool_catalogue.cpp" line="372"/>
        <source>Кроме кожи</source>
        <translation>Hors peau</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="34"/>
        <source>Вышла новая версия %1</source>
        <translation>La nouvelle version %1 est sortie</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="49"/>
        <source>Скачать</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <location filename="../gui/qml/UpdateBanner.qml" line="55"/>
        <source>Позже</source>
        <translation>Plus tard</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <location filename="../model/update_checker.cpp" line="30"/>
        <source>Вышла новая версия Tavrilo %1</source>
        <translation>Tavrilo %1 est sorti</translation>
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
        <translation>La peau et tout le reste ont chacun leur exposition, leur balance des blancs et leur saturation. Les poids des zones font 1 au total : aucun pixel ne reçoit les deux réglages à la fois.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="236"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Impossible de démarrer le traitement : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="243"/>
        <source>Нет доступа к камере. Разрешите его в Системных настройках → Конфиденциальность и безопасность → Камера.</source>
        <translation>Pas d&apos;accès à la caméra. Autorisez-le dans Réglages Système → Confidentialité et sécurité → Caméra.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="381"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Les réglages ne sont pas enregistrés : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="405"/>
        <source>Ожидание кадров…</source>
        <translation>En attente d&apos;images…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="410"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4</source>
        <translation>%1 · %2 i/s · GPU %3 ms · %4 sautées</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Charge : graphique %1 ms par image, aucune image n&apos;est retardée</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="432"/>
        <source>Кинорежим выключен: Mac сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Mode cinéma désactivé : le Mac est très chaud. Réactivez-le quand il aura refroidi.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="434"/>
        <source>Кинорежим ослаблен: Mac перегрет.</source>
        <translation>Mode cinéma réduit : le Mac est chaud.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="436"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Le mode économie d&apos;énergie est actif : le mode cinéma vide vite la batterie, mieux vaut le désactiver.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="443"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Le graphique ne suit pas : %1 ms par image à %2 i/s. Baissez la résolution ou la cadence, ou désactivez certains effets.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="613"/>
        <source>тени</source>
        <translation>ombres</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="614"/>
        <source>света</source>
        <translation>hautes lumières</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="621"/>
        <source>%1 цв.</source>
        <translation>%1 coul.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="702"/>
        <source>Камеры не найдены.</source>
        <translation>Aucune caméra trouvée.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="785"/>
        <source>Камера остановилась: %1</source>
        <translation>La caméra s&apos;est arrêtée : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="786"/>
        <source>Камера не запустилась: %1</source>
        <translation>La caméra n&apos;a pas démarré : %1</translation>
    </message>
</context>
</TS>
