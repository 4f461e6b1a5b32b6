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
    <name>AdaptStyleBanner</name>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="36"/>
        <source>Адаптировать настройки под вашу камеру и свет?</source>
        <translation>Adapter les réglages à votre caméra et à votre lumière ?</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="42"/>
        <source>Нет</source>
        <translation>Non</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="47"/>
        <source>Адаптировать</source>
        <translation>Adapter</translation>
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
    <name>AutoCorrectionBlock</name>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="30"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="73"/>
        <source>Отменить</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="77"/>
        <source>Вернуть значения, которые были до «Авто»</source>
        <translation>Rétablir les valeurs d&apos;avant « Auto »</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="88"/>
        <source>Вернуть баланс белого</source>
        <translation>Rétablir la balance des blancs</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="90"/>
        <source>Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.</source>
        <translation>Seulement « Température » et « Teinte », telles qu&apos;avant « Auto ». L&apos;exposition et le ton restent.</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="99"/>
        <source>Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.</source>
        <translation>Corrige une fois la lumière et la couleur de l&apos;image, puis ramène la peau à la normale en 5 secondes au plus. Les valeurs s&apos;affichent dans les curseurs et restent modifiables.</translation>
    </message>
</context>
<context>
    <name>AutoVariantsRow</name>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Оттенок</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Температура</source>
        <translation>Température</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="32"/>
        <source>%1: %2 %3</source>
        <translation>%1 : %2 %3</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="92"/>
        <source>Скрыть варианты</source>
        <translation>Masquer les variantes</translation>
    </message>
</context>
<context>
    <name>BlackmagicCameraControls</name>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="21"/>
        <source>На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone к Wi-Fi той же локальной сети, что и этот компьютер, и оставьте приложение открытым.</source>
        <translation>Sur l&apos;iPhone, ouvrez Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. Dans Network Access, activez HTTP Server. Connectez l&apos;iPhone au Wi-Fi du même réseau local que cet ordinateur et laissez l&apos;application ouverte.</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="33"/>
        <source>Камера Blackmagic</source>
        <translation>Caméra Blackmagic</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Отключить камеру</source>
        <translation>Déconnecter la caméra</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Повторить подключение</source>
        <translation>Reconnecter</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="69"/>
        <source>Разрешение</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="79"/>
        <source>Частота</source>
        <translation>Cadence</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="94"/>
        <source>Разрешение и частота появятся после подключения камеры.</source>
        <translation>La résolution et la cadence apparaîtront une fois la caméra connectée.</translation>
    </message>
</context>
<context>
    <name>BlackmagicDiscovery</name>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="305"/>
        <source>Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.</source>
        <translation>Le service Avahi n&apos;est pas lancé : les caméras du réseau local sont invisibles. Lancez avahi-daemon.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="309"/>
        <source>Не удалось начать поиск камер в локальной сети.</source>
        <translation>Impossible de lancer la recherche de caméras sur le réseau local.</translation>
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
        <translation>La cadence est fixée par le mode « 24 images » de l&apos;onglet « Cinéma ».</translation>
    </message>
    <message>
        <location filename="../gui/qml/CameraFormatRow.qml" line="92"/>
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами компьютер может не успевать.</source>
        <translation>La 4K compte 4 fois plus de pixels que le 1080p. Avec tous les effets, l&apos;ordinateur peut ne pas suivre.</translation>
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
    <name>CinemaConfirmation</name>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="14"/>
        <source>Кинорежим нагружает компьютер</source>
        <translation>Le mode cinéma sollicite l&apos;ordinateur</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="32"/>
        <source>Обработка кадров и нейросети работают постоянно: процессор занят, компьютер греется, а ноутбук быстрее разряжает батарею и при перегреве может снизить частоту. Изображение не задерживается. Если компьютер перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.</source>
        <translation>Le traitement des images et les réseaux neuronaux tournent en continu : le processeur est occupé, l&apos;ordinateur chauffe, et un portable vide sa batterie plus vite et peut baisser sa fréquence en cas de surchauffe. L&apos;image n&apos;est pas retardée. Si l&apos;ordinateur surchauffe, le mode cinéma se réduit de lui-même, et se coupe en cas de forte surchauffe. À la toute première activation, les modèles de profondeur et de flou de bougé se préparent en quelques secondes.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="49"/>
        <source>Включить</source>
        <translation>Activer</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="58"/>
        <source>Включить и больше не спрашивать</source>
        <translation>Activer sans plus demander</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="67"/>
        <source>Отмена</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CinemaSection</name>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="32"/>
        <source>Кинорежим</source>
        <translation>Mode cinéma</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="53"/>
        <source>Включить снова</source>
        <translation>Réactiver</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="62"/>
        <source>Шумоподавление</source>
        <translation>Réduction du bruit</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="71"/>
        <source>выкл.</source>
        <translation>désact.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="93"/>
        <source>Пока ограничено значением %1: при большей силе кожа на движении может смазываться.</source>
        <translation>Limité pour l&apos;instant à %1 : au-delà, la peau peut se brouiller en mouvement.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="101"/>
        <source>Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.</source>
        <translation>Supprime le bruit dans les ombres et les taches colorées, sans retarder l&apos;image. Pas de traînées en mouvement.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="114"/>
        <source>Глубина резкости и бокэ</source>
        <translation>Profondeur et bokeh</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="124"/>
        <source>Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.</source>
        <translation>Le bokeh est un beau flou d&apos;arrière-plan, comme avec un objectif lumineux : vous restez net, et les lumières et reflets derrière vous se fondent en cercles doux. L&apos;ouverture en règle l&apos;intensité.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="140"/>
        <source>Диафрагма</source>
        <translation>Ouverture</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="183"/>
        <source>24 кадра</source>
        <translation>24 images</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="201"/>
        <source>Затвор</source>
        <translation>Obturateur</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="244"/>
        <source>Кинорамки</source>
        <translation>Bandes cinéma</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="251"/>
        <source>Без рамок</source>
        <translation>Sans bandes</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="259"/>
        <source>Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.</source>
        <translation>Bandes noires en haut et en bas, comme au cinéma. Visibles dans la fenêtre, dans OBS et sur les captures.</translation>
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
    <name>CompositionSection</name>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="17"/>
        <source>Композиция</source>
        <translation>Composition</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="28"/>
        <source>Выровнять и кадрировать</source>
        <translation>Redresser et recadrer</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="36"/>
        <source>Сбросить</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="46"/>
        <source>Авто: следить за лицом</source>
        <translation>Auto : suivre le visage</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="56"/>
        <source>Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.</source>
        <translation>Place les yeux pile sur le tiers supérieur, avec de la marge au-dessus de la tête. Zoome jusqu&apos;à 1,5×, donc marche mieux avec une caméra fixe. Ne change pas la couleur.</translation>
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
    <name>Engine</name>
    <message>
        <location filename="../model/engine_texts.cpp" line="18"/>
        <source>Нет устройства для обработки кадров</source>
        <translation>Aucun périphérique pour traiter les images</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="19"/>
        <source>Камера не найдена</source>
        <translation>Caméra introuvable</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="20"/>
        <source>Кинорежим готовится…</source>
        <translation>Préparation du mode cinéma…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="21"/>
        <source>ошибка</source>
        <translation>erreur</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="22"/>
        <source>Эта камера не снимает 24 кадра в секунду</source>
        <translation>Cette caméra ne filme pas à 24 images par seconde</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="23"/>
        <source>Размытие движения готовится…</source>
        <translation>Préparation du flou de mouvement…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="24"/>
        <source>Размытие движения недоступно на этом компьютере</source>
        <translation>Le flou de mouvement n&apos;est pas disponible sur cet ordinateur</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="25"/>
        <source>Не удалось выделить кадры для размытия движения</source>
        <translation>Impossible de réserver des images pour le flou de mouvement</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="26"/>
        <source>Некорректное имя входного LUT</source>
        <translation>Nom de LUT d&apos;entrée incorrect</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="27"/>
        <source>Входной LUT не найден</source>
        <translation>LUT d&apos;entrée introuvable</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="28"/>
        <source>Не удалось загрузить входной LUT</source>
        <translation>Impossible de charger la LUT d&apos;entrée</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="29"/>
        <source>не указана</source>
        <translation>non indiquée</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="30"/>
        <source>PNG не записался</source>
        <translation>Le PNG n&apos;a pas été écrit</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="31"/>
        <source>Модель точек лица не найдена в приложении</source>
        <translation>Le modèle des points du visage est absent de l&apos;application</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="32"/>
        <source>Модель сегментации не найдена в приложении</source>
        <translation>Le modèle de segmentation est absent de l&apos;application</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="33"/>
        <source>Модель сегментации человека не найдена в приложении</source>
        <translation>Le modèle de segmentation des personnes est absent de l&apos;application</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="34"/>
        <source>нет анализа кадра</source>
        <translation>aucune analyse de l&apos;image</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="36"/>
        <source>Видео не открылось: файла нет или в нём нет видео.</source>
        <translation>Impossible d&apos;ouvrir la vidéo : fichier absent ou sans vidéo.</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="38"/>
        <source>нет кадров с камеры</source>
        <translation>aucune image de la caméra</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="39"/>
        <source>баланс белого не менял: мало нейтральных цветов</source>
        <translation>balance des blancs inchangée : trop peu de couleurs neutres</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="41"/>
        <source>Картинка не открылась</source>
        <translation>Impossible d&apos;ouvrir l&apos;image</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="42"/>
        <source>Нет кадров с камеры</source>
        <translation>Aucune image de la caméra</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="43"/>
        <source>тонирование не найдено</source>
        <translation>aucun virage trouvé</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="45"/>
        <source>красный</source>
        <translation>rouge</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="46"/>
        <source>оранжевый</source>
        <translation>orange</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="47"/>
        <source>жёлтый</source>
        <translation>jaune</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="48"/>
        <source>зелёный</source>
        <translation>vert</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="49"/>
        <source>бирюзовый</source>
        <translation>turquoise</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="50"/>
        <source>синий</source>
        <translation>bleu</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="51"/>
        <source>фиолетовый</source>
        <translation>violet</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="52"/>
        <source>пурпурный</source>
        <translation>magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="53"/>
        <source>Холоднее</source>
        <translation>Plus froid</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="54"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="55"/>
        <source>Теплее</source>
        <translation>Plus chaud</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="56"/>
        <source>Зеленее</source>
        <translation>Plus vert</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="57"/>
        <source>Пурпурнее</source>
        <translation>Plus magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="64"/>
        <source>%1×%2 · %3 · матрица %4 · кривая %5</source>
        <translation>%1×%2 · %3 · matrice %4 · courbe %5</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="65"/>
        <source>Глубина %1 мс · %2 раз в секунду</source>
        <translation>Profondeur %1 ms · %2 fois par seconde</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="66"/>
        <source>Глубина недоступна: %1</source>
        <translation>Profondeur indisponible : %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="67"/>
        <source>24 кадра без размытия: %1</source>
        <translation>24 images sans flou : %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="68"/>
        <source>24 кадра · затвор %1° · размытие сила %2</source>
        <translation>24 images · obturateur %1° · force du flou %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="69"/>
        <source>LUT «%1» не читается: %2</source>
        <translation>La LUT « %1 » est illisible : %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="70"/>
        <source>LUT «%1» не найден</source>
        <translation>LUT « %1 » introuvable</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="71"/>
        <source>PipeWire недоступен: камера «%1» появится, когда он запустится</source>
        <translation>PipeWire est indisponible : la caméra « %1 » apparaîtra quand il démarrera</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="72"/>
        <source>Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «%1» не увидят</source>
        <translation>Aucun périphérique v4l2loopback : les programmes qui ne lisent que les caméras V4L2 ne verront pas « %1 »</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="74"/>
        <source>Устройство %1 не открывается: %2</source>
        <translation>Le périphérique %1 ne s&apos;ouvre pas : %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="75"/>
        <source>Камера V4L2 «%1»: %2</source>
        <translation>Caméra V4L2 « %1 » : %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="76"/>
        <source>Устройство %1 не принимает кадры %2×%3 YUYV</source>
        <translation>Le périphérique %1 n&apos;accepte pas les images %2×%3 YUYV</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="77"/>
        <source>Устройство %1 перестало принимать кадры: %2</source>
        <translation>Le périphérique %1 n&apos;accepte plus les images : %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="79"/>
        <source>PNG не записался: %1</source>
        <translation>Le PNG n&apos;a pas été écrit : %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="80"/>
        <source>тон: контраст %1, света %2, тени %3, чёрные %4</source>
        <translation>ton : contraste %1, hautes lumières %2, ombres %3, noirs %4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="81"/>
        <source>насыщенность %1, плотность %2</source>
        <translation>saturation %1, densité %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="82"/>
        <source>тонирование: тени %1°/%2, света %3°/%4</source>
        <translation>virage : ombres %1°/%2, hautes lumières %3°/%4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="85"/>
        <source>баланс белого %1 / %2 (оттенок — по коже)</source>
        <translation>balance des blancs %1 / %2 (teinte d&apos;après la peau)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="86"/>
        <source>баланс белого %1 / %2</source>
        <translation>balance des blancs %1 / %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="87"/>
        <source>оттенок %1 по коже; температуру не менял: мало нейтральных цветов</source>
        <translation>teinte %1 d&apos;après la peau ; température inchangée : trop peu de couleurs neutres</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="88"/>
        <source>экспозиция %1 ст. (по лицу)</source>
        <translation>exposition %1 IL (d&apos;après le visage)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="89"/>
        <source>экспозиция %1 ст.</source>
        <translation>exposition %1 IL</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="90"/>
        <source>света %1</source>
        <translation>hautes lumières %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="91"/>
        <source>тени %1</source>
        <translation>ombres %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="92"/>
        <source>контраст %1</source>
        <translation>contraste %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="103"/>
        <source>Авто: %1</source>
        <translation>Auto : %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="104"/>
        <source>приглушены: %1</source>
        <translation>atténués : %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="106"/>
        <source>HSL по референсу: %1</source>
        <translation>HSL d&apos;après la référence : %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="107"/>
        <source>приглушены (нет в референсе): %1</source>
        <translation>atténués (absents de la référence) : %1</translation>
    </message>
    <message>
        <source>NV12 · 8 бит</source>
        <translation>NV12 · 8 bits</translation>
    </message>
    <message>
        <source>NV12 · 8 бит · полный диапазон</source>
        <translation>NV12 · 8 bits · plage complète</translation>
    </message>
    <message>
        <source>P010 · 10 бит</source>
        <translation>P010 · 10 bits</translation>
    </message>
    <message>
        <source>P010 · 10 бит · полный диапазон</source>
        <translation>P010 · 10 bits · plage complète</translation>
    </message>
    <message>
        <source>действие не разрешено</source>
        <translation>opération non permise</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>plus de place sur le disque</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>argument non valide</translation>
    </message>
    <message>
        <source>нельзя переместить на другой диск</source>
        <translation>impossible de déplacer vers un autre disque</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>fichier ou dossier introuvable</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>erreur d’entrée/sortie</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>le dossier n’est pas vide</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>quota de disque dépassé</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>nom de fichier trop long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок подряд</source>
        <translation>trop de liens symboliques à la suite</translation>
    </message>
    <message>
        <source>устройство или файл заняты</source>
        <translation>périphérique ou fichier occupé</translation>
    </message>
    <message>
        <source>файл слишком большой</source>
        <translation>fichier trop gros</translation>
    </message>
    <message>
        <source>файл уже есть</source>
        <translation>le fichier existe déjà</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>ce n’est pas un dossier</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>Картинка не открылась: %1</source>
        <translation>Impossible d’ouvrir l’image : %1</translation>
    </message>
    <message>
        <source>файла нет или формат не подходит.</source>
        <translation>fichier absent ou format non pris en charge.</translation>
    </message>
</context>
<context>
    <name>FaceTab</name>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Закрыть проверку кожи</source>
        <translation>Fermer la vérification</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Проверить кожу</source>
        <translation>Vérifier la peau</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="80"/>
        <source>Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.</source>
        <translation>Indique si la peau vire au vert ou au rouge, et comment lui rendre sa couleur.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="102"/>
        <source>Убрать акне</source>
        <translation>Anti-acné</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="107"/>
        <source>Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.</source>
        <translation>Efface boutons, points noirs et rougeurs superflues. Les pores restent, lèvres et yeux ne changent pas. À forte intensité, taches de rousseur et barbe naissante peuvent disparaître, et un tatouage rouge peut pâlir.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="112"/>
        <source>Прыщи, тёмные точки и покраснения; поры остаются.</source>
        <translation>Boutons, points noirs et rougeurs ; les pores restent.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="125"/>
        <source>Защита кожи</source>
        <translation>Protection de la peau</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="136"/>
        <source>Переход</source>
        <translation>Transition</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="141"/>
        <source>Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.</source>
        <translation>Douceur du passage de la protection de la peau aux cheveux autour du visage : 0 — limite nette, plus — le style gagne les cheveux peu à peu.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="147"/>
        <source>Показать маску кожи</source>
        <translation>Afficher le masque de peau</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="169"/>
        <source>Тон кожи</source>
        <translation>Teint</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="176"/>
        <source>Подтон</source>
        <translation>Sous-ton</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="181"/>
        <source>Холоднее (розовее) или теплее (желтее) по линии кожи.</source>
        <translation>Plus froid (plus rose) ou plus chaud (plus jaune) le long de la ligne chair.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="188"/>
        <source>Ровность</source>
        <translation>Uniformité</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="193"/>
        <source>Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.</source>
        <translation>Rapproche les nuances du visage d&apos;une teinte commune. Lèvres et yeux gardent les leurs.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="199"/>
        <source>Мы сделали ваш тон кожи ровнее</source>
        <translation>Nous avons unifié votre teint</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="204"/>
        <source>От баланса</source>
        <translation>Hors balance</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="209"/>
        <source>Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.</source>
        <translation>Dans quelle mesure la peau ignore la Température et la Teinte de l&apos;image : en cas de forte dérive de couleur, elle ne devient ni grise ni verte.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="214"/>
        <source>Насыщенность</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="219"/>
        <source>То же, что насыщенность в зоне «Кожа».</source>
        <translation>Comme la saturation de la zone « Peau ».</translation>
    </message>
</context>
<context>
    <name>FilePanels</name>
    <message>
        <source>Папка</source>
        <translation>Dossier</translation>
    </message>
</context>
<context>
    <name>FrameTab</name>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="36"/>
        <source>Видеомонитор</source>
        <translation>Moniteur vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="60"/>
        <source>До / после</source>
        <translation>Avant / après</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="79"/>
        <source>Сохранить кадр</source>
        <translation>Enregistrer l&apos;image</translation>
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
        <translation>Vérifier la peau</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="24"/>
        <source>Открыть проверку</source>
        <translation>Ouvrir la vérification</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="27"/>
        <source>Сохранить стиль</source>
        <translation>Enregistrer le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="69"/>
        <source>Шаг %1 из %2</source>
        <translation>Étape %1 sur %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="90"/>
        <source>Понятно</source>
        <translation>Compris</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="101"/>
        <source>Скрыть подсказки. Вернуть их можно в меню «Справка».</source>
        <translation>Masquer les conseils. Vous pouvez les rétablir depuis le menu « Aide ».</translation>
    </message>
</context>
<context>
    <name>InputLogControls</name>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="21"/>
        <source>Проявка Log</source>
        <translation>Développement Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="28"/>
        <source>Профиль Log</source>
        <translation>Profil Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="54"/>
        <source>Входной LUT</source>
        <translation>LUT d&apos;entrée</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="59"/>
        <source>Без входного LUT</source>
        <translation>Sans LUT d&apos;entrée</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="81"/>
        <source>Выход LUT</source>
        <translation>Sortie de la LUT</translation>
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
        <translation>Source officielle</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="116"/>
        <source>Скачать пакет LUT</source>
        <translation>Télécharger les LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="126"/>
        <source>Импорт входного LUT…</source>
        <translation>Importer une LUT d&apos;entrée…</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>Импорт входного LUT</source>
        <translation>Importer une LUT d&apos;entrée</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="138"/>
        <source>Использовать LUT стиля</source>
        <translation>Utiliser la LUT du style</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="144"/>
        <source>Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».</source>
        <translation>Le développement s&apos;applique avant l&apos;étalonnage et s&apos;enregistre à part du style. Choisissez le même Log et le même gamut que la source. Pour du Rec.709 prêt à l&apos;emploi, utilisez la source « Blackmagic Camera — Rec.709 ».</translation>
    </message>
</context>
<context>
    <name>LutSection</name>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>Импорт LUT</source>
        <translation>Importer une LUT</translation>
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
        <translation>Importer une LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="84"/>
        <location filename="../gui/qml/LutSection.qml" line="85"/>
        <source>Убрать LUT</source>
        <translation>Retirer la LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="94"/>
        <source>Этот LUT уже применяется на входе камеры.</source>
        <translation>Cette LUT est déjà appliquée à l&apos;entrée de la caméra.</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="104"/>
        <source>Сила</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="129"/>
        <source>Экспортировать вид в LUT…</source>
        <translation>Exporter le rendu en LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="132"/>
        <source>Сохраняет вид в файл .cube, который другая программа кладёт поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.</source>
        <translation>Enregistre le rendu dans un fichier .cube qu&apos;un autre programme superpose à son image. Seule la couleur passe dans la LUT : vignette, lueur, grain, peau et maquillage dépendent de la place dans l&apos;image et du visage, la table ne peut pas les contenir.</translation>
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
        <translation>Fichier</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Moniteur vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="104"/>
        <source>Настройки…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="109"/>
        <source>Выход</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="116"/>
        <source>Справка</source>
        <translation>Aide</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="120"/>
        <source>Показать подсказки</source>
        <translation>Afficher les conseils</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="301"/>
        <source>Сохранить как стиль</source>
        <translation>Enregistrer comme style</translation>
    </message>
</context>
<context>
    <name>MakeupLooksSection</name>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="28"/>
        <source>Естественный</source>
        <translation>Naturel</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="30"/>
        <source>Дневной</source>
        <translation>Jour</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="32"/>
        <source>Вечерний</source>
        <translation>Soirée</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="34"/>
        <source>Стрелки</source>
        <translation>Œil de chat</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="36"/>
        <source>Красные губы</source>
        <translation>Lèvres rouges</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="69"/>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="77"/>
        <source>Образы</source>
        <translation>Maquillages</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="111"/>
        <source>Мои образы</source>
        <translation>Mes looks</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="140"/>
        <source>Переименовать…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="148"/>
        <source>Удалить…</source>
        <translation>Supprimer…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="160"/>
        <source>Удалить образ</source>
        <translation>Supprimer le look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="174"/>
        <source>Сохранить как образ…</source>
        <translation>Enregistrer comme look…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="184"/>
        <source>Отменить</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="186"/>
        <source>Вернуть значения, которые были до образа</source>
        <translation>Rétablir les valeurs d&apos;avant le look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="195"/>
        <source>Образ один раз записывает значения в ползунки ниже, дальше всё можно править.</source>
        <translation>Un look règle une fois les curseurs ci-dessous ; ensuite, tout reste modifiable.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="216"/>
        <source>Сохранить как образ</source>
        <translation>Enregistrer comme look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="226"/>
        <source>Переименовать образ</source>
        <translation>Renommer le look</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="236"/>
        <source>Удалить образ «%1»?</source>
        <translation>Supprimer le look « %1 » ?</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="263"/>
        <source>Удалить</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="274"/>
        <source>Отмена</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>MakeupTab</name>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="54"/>
        <source>В этом разделе что-то включено</source>
        <translation>Un réglage est actif dans cette section</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="118"/>
        <source>Макияж</source>
        <translation>Maquillage</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="122"/>
        <source>Макияж рисуется в сам кадр и попадает в OBS.</source>
        <translation>Le maquillage est dessiné dans l&apos;image même et arrive dans OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="145"/>
        <source>Губы</source>
        <translation>Lèvres</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="162"/>
        <source>Цвет</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="163"/>
        <source>Цвет губ</source>
        <translation>Couleur des lèvres</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="169"/>
        <location filename="../gui/qml/MakeupTab.qml" line="270"/>
        <location filename="../gui/qml/MakeupTab.qml" line="304"/>
        <source>Сила</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="173"/>
        <source>Цвет ложится на оттенок губ, а блики и складки остаются.</source>
        <translation>La couleur se pose sur la teinte des lèvres ; reflets et plis restent.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="178"/>
        <source>Растушёвка</source>
        <translation>Estompage</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="182"/>
        <source>Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.</source>
        <translation>Douceur du bord des lèvres : 0 — contour net, plus — la couleur s&apos;estompe vers le bord.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="189"/>
        <source>Глаза</source>
        <translation>Yeux</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="206"/>
        <source>Подводка</source>
        <translation>Eye-liner</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="209"/>
        <source>Линия по корням ресниц; на глаз не заходит.</source>
        <translation>Trait au ras des cils ; n&apos;empiète pas sur l&apos;œil.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="214"/>
        <source>Длина</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="218"/>
        <source>Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».</source>
        <translation>L&apos;eye-liner se prolonge au-delà du coin de l&apos;œil et finit en pointe. Il prend l&apos;intensité de l&apos;eye-liner : montez d&apos;abord « Eye-liner ».</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="223"/>
        <source>Подъём</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="228"/>
        <source>0 — кончик идёт по продолжению века, 100 — к концу брови.</source>
        <translation>0 — la pointe prolonge la paupière, 100 — elle monte vers le bout du sourcil.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="233"/>
        <source>Ширина</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="238"/>
        <source>Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.</source>
        <translation>Épaisseur là où le trait quitte la paupière ; l&apos;eye-liner s&apos;épaissit avec elle vers le coin externe.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="243"/>
        <source>Ресницы</source>
        <translation>Cils</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="246"/>
        <source>Свои ресницы становятся гуще; кожа вокруг не темнеет.</source>
        <translation>Vos propres cils s&apos;épaississent ; la peau autour ne fonce pas.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="253"/>
        <source>Брови</source>
        <translation>Sourcils</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="273"/>
        <source>Брови гуще; кожа вокруг не темнеет.</source>
        <translation>Sourcils plus fournis ; la peau autour ne fonce pas.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="280"/>
        <source>Лицо</source>
        <translation>Visage</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="297"/>
        <source>Румяна</source>
        <translation>Blush</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="298"/>
        <source>Цвет румян</source>
        <translation>Couleur du blush</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="307"/>
        <source>Лёгкий цвет на скулах.</source>
        <translation>Une touche de couleur sur les pommettes.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="312"/>
        <source>Контуринг</source>
        <translation>Contouring</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="315"/>
        <source>Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.</source>
        <translation>Ombres douces sous les pommettes, le long de la mâchoire, sur les tempes et les côtés du nez : le visage paraît plus fin, le fond ne change pas.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="333"/>
        <source>Показать точки лица</source>
        <translation>Afficher les points du visage</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="335"/>
        <source>Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.</source>
        <translation>Les points qui guident le maquillage : on voit s&apos;ils tiennent sur le visage en mouvement. Dans la fenêtre seulement.</translation>
    </message>
    <message>
        <source>Стрелка</source>
        <translation>Trait</translation>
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
    <name>NetworkCameraPicker</name>
    <message>
        <location filename="../gui/qml/NetworkCameraPicker.qml" line="16"/>
        <source>Выберите камеру</source>
        <translation>Choisissez une caméra</translation>
    </message>
</context>
<context>
    <name>OutputSection</name>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="22"/>
        <source>Отдавать как камеру «Tavrilo» (PipeWire, V4L2)</source>
        <translation>Proposer comme caméra « Tavrilo » (PipeWire, V4L2)</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Программа получает кадры</source>
        <translation>Un programme reçoit les images</translation>
    </message>
    <message>
        <location filename="../gui/qml/OutputSection.qml" line="60"/>
        <source>Ждёт, когда программа выберет камеру «Tavrilo»</source>
        <translation>En attente qu&apos;un programme choisisse la caméra « Tavrilo »</translation>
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
        <translation>1. Dans OBS : Sources → « + » → « Caméra PipeWire » (PipeWire Camera Source), caméra « Tavrilo ». À défaut, « Périphérique de capture vidéo (V4L2) », périphérique « Tavrilo ».
2. Dans Zoom, Meet, Discord et le navigateur, choisissez la caméra « Tavrilo » : les navigateurs et le portail des caméras la voient par PipeWire, les autres programmes par v4l2loopback.
3. Le périphérique v4l2loopback : sudo apt install v4l2loopback-dkms, puis sudo modprobe v4l2loopback card_label=Tavrilo exclusive_caps=1.</translation>
    </message>
</context>
<context>
    <name>ReferenceSection</name>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Выберите картинку, стиль которой нужно перенести</source>
        <translation>Choisissez l&apos;image dont transférer le style</translation>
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
        <translation>Style d&apos;une image…</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="57"/>
        <source>Отменить</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="85"/>
        <source>Сила</source>
        <translation>Intensité</translation>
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
        <location filename="../gui/qml/Sidebar.qml" line="214"/>
        <source>Переименовать стиль</source>
        <translation>Renommer le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="224"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Supprimer le style « %1 » ?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="244"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>Le fichier du style ira dans la Corbeille, d&apos;où il peut être restauré.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="261"/>
        <source>Удалить</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="273"/>
        <source>Отмена</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Скрыть сообщение</source>
        <translation>Masquer le message</translation>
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
    <name>SkinCheckCard</name>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="20"/>
        <source>Оттенок кожи: в норме</source>
        <translation>Teinte de la peau : normale</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в жёлтый и зелёный</source>
        <translation>vers le jaune et le vert</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в пурпурный и красный</source>
        <translation>vers le magenta et le rouge</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="23"/>
        <source>Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)</source>
        <translation>Teinte de la peau : dérive %1 de %2° (%3° sur le vectorscope)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>как снято</source>
        <translation>d&apos;origine</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>%1% к снятому</source>
        <translation>%1 % par rapport à l&apos;origine</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="30"/>
        <source>Насыщенность кожи: %1</source>
        <translation>Saturation de la peau : %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»</source>
        <translation>peau plus saturée qu&apos;à l&apos;origine : vérifiez « Température » et « Saturation »</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»</source>
        <translation>peau plus pâle qu&apos;à l&apos;origine : vérifiez « Saturation » et « Densité »</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="32"/>
        <source>Насыщенность кожи: %1 — %2</source>
        <translation>Saturation de la peau : %1 — %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к пурпурному</source>
        <translation>Vers le magenta</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к зелёному</source>
        <translation>Vers le vert</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Исправит цвет кожи</source>
        <translation>Corrige la couleur de la peau</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Шаг к норме</source>
        <translation>Pas vers la normale</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок кожи (зона «Кожа»)</source>
        <translation>Teinte de la peau (zone « Peau »)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="97"/>
        <source>Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.</source>
        <translation>Peau verte : normale ; jaune : dérive nette ; rouge : forte dérive ou surexposition. Visible ici seulement, pas dans OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="108"/>
        <source>Вектороскоп</source>
        <translation>Vectorscope</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="126"/>
        <source>Увеличить середину: цвета веб-камеры обычно неяркие</source>
        <translation>Agrandir le centre : les couleurs des webcams sont souvent ternes</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="134"/>
        <source>Лицо не найдено</source>
        <translation>Aucun visage trouvé</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="155"/>
        <source>Пересвет на лице: %1%</source>
        <translation>Surexposition du visage : %1 %</translation>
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
    <name>StandardStyle</name>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Стандартный</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Кино 303</source>
        <translation>Cinéma 303</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино 303+макияж</source>
        <translation>Cinéma 303+maquillage</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино Мягкий</source>
        <translation>Cinéma Doux</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="34"/>
        <source>Белая кожа</source>
        <translation>Peau claire</translation>
    </message>
</context>
<context>
    <name>StyleLibrary</name>
    <message>
        <source>Без названия</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>Файл не является стилем</source>
        <translation>Le fichier n&apos;est pas un style</translation>
    </message>
    <message>
        <source>Это не 3D LUT в формате .cube: %1</source>
        <translation>Ce n&apos;est pas une LUT 3D au format .cube : %1</translation>
    </message>
</context>
<context>
    <name>StylesTab</name>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <source>Импорт стиля</source>
        <translation>Importer un style</translation>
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
        <translation>Exporter le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>Экспорт в LUT</source>
        <translation>Exporter en LUT</translation>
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
        <translation>Importer…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="140"/>
        <source>Только избранное</source>
        <translation>Favoris seulement</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="153"/>
        <source>В избранном пока ничего нет: отметьте стиль звёздочкой.</source>
        <translation>Aucun favori pour l&apos;instant : marquez un style d&apos;une étoile.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="163"/>
        <source>Выключить стиль</source>
        <translation>Désactiver le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="166"/>
        <source>Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.</source>
        <translation>Rétablit les valeurs d&apos;avant le style, avec le maquillage, le bokeh et la texture. Les retouches faites par-dessus le style seront perdues.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="174"/>
        <location filename="../gui/qml/StylesTab.qml" line="321"/>
        <source>Избранное</source>
        <translation>Favoris</translation>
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
        <translation>Mes styles</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="241"/>
        <source>Нажмите ещё раз, чтобы выключить стиль</source>
        <translation>Cliquez à nouveau pour désactiver le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="350"/>
        <source>Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».</source>
        <translation>Aucun style à vous pour l&apos;instant : réglez l&apos;image et cliquez sur « Enregistrer le style… ».</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="369"/>
        <source>Сохранить стиль…</source>
        <translation>Enregistrer le style…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="372"/>
        <source>Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.</source>
        <translation>Un style conserve la couleur, les zones et la protection de la peau, le maquillage, le bokeh, la réduction du bruit et la texture. L&apos;exposition et la balance des blancs restent des réglages de la caméra.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="382"/>
        <source>Сбросить стиль</source>
        <translation>Réinitialiser le style</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="420"/>
        <source>Переименовать…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="431"/>
        <source>Экспортировать…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="437"/>
        <source>Экспортировать в LUT…</source>
        <translation>Exporter en LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="448"/>
        <source>Удалить…</source>
        <translation>Supprimer…</translation>
    </message>
</context>
<context>
    <name>TextureSection</name>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>Убрать из избранного</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>В избранное</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="110"/>
        <source>%1 — файл не найден</source>
        <translation>%1 — fichier introuvable</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="113"/>
        <source>Нажмите ещё раз, чтобы выключить текстуру</source>
        <translation>Cliquez à nouveau pour désactiver la texture</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="125"/>
        <source>Убрать из списка. Сам файл останется на месте.</source>
        <translation>Retirer de la liste. Le fichier lui-même reste en place.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="146"/>
        <source>Текстуры</source>
        <translation>Textures</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="154"/>
        <source>Только избранное</source>
        <translation>Favoris seulement</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="164"/>
        <source>Стандартные</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="179"/>
        <source>Без текстуры</source>
        <translation>Sans texture</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="193"/>
        <source>Мои текстуры</source>
        <translation>Mes textures</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="218"/>
        <source>В избранном пока ничего нет: отметьте текстуру звёздочкой.</source>
        <translation>Aucun favori pour l&apos;instant : marquez une texture d&apos;une étoile.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="228"/>
        <source>Сейчас включена своя текстура стиля</source>
        <translation>La texture propre au style est active</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="241"/>
        <source>Добавить файл…</source>
        <translation>Ajouter un fichier…</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="243"/>
        <source>Выберите картинку или видео для наложения</source>
        <translation>Choisissez une image ou une vidéo à superposer</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="270"/>
        <source>Наложение</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="288"/>
        <source>Интенсивность</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="291"/>
        <source>Масштаб</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="345"/>
        <source>Зациклить видео</source>
        <translation>Lire en boucle</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="356"/>
        <source>Запустить с начала</source>
        <translation>Reprendre au début</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="364"/>
        <source>Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.</source>
        <translation>Votre propre image ou vidéo se pose par-dessus, comme une pellicule : choisissez un fichier ou glissez-le dans la fenêtre. Le grain de l&apos;outil « Grain » passe par-dessus la texture.</translation>
    </message>
</context>
<context>
    <name>ToningPanel</name>
    <message>
        <location filename="../gui/qml/ToningPanel.qml" line="92"/>
        <source>Сбросить тонирование «%1»</source>
        <translation>Réinitialiser le virage « %1 »</translation>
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
    <name>VideoFileSide</name>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Открыть видео</source>
        <translation>Ouvrir une vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Видео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</source>
        <translation>Vidéos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="43"/>
        <source>Открыть видео…</source>
        <translation>Ouvrir une vidéo…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="52"/>
        <source>Открываю видео…</source>
        <translation>Ouverture de la vidéo…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="114"/>
        <source>Перетащите сюда видеофайл</source>
        <translation>Glissez un fichier vidéo ici</translation>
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
        <translation>Moniteur vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="53"/>
        <source>Источник видео</source>
        <translation>Source vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="60"/>
        <source>Blackmagic Camera · SRT</source>
        <translation>Blackmagic Camera · SRT</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="68"/>
        <source>Видеофайл</source>
        <translation>Fichier vidéo</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="107"/>
        <source>Blackmagic Camera</source>
        <translation>Blackmagic Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="113"/>
        <source>Камера Blackmagic</source>
        <translation>Caméra Blackmagic</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Отключить камеру</source>
        <translation>Déconnecter la caméra</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Повторить подключение</source>
        <translation>Reconnecter</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="177"/>
        <source>Прямой эфир SRT</source>
        <translation>Direct SRT</translation>
    </message>
</context>
<context>
    <name>VideoPlaybackView</name>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="58"/>
        <source>Кадр назад</source>
        <translation>Image précédente</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Воспроизвести</source>
        <translation>Lire</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="70"/>
        <source>Кадр вперёд</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="85"/>
        <source>Позиция</source>
        <translation>Position</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Выйти из полноэкранного режима</source>
        <translation>Quitter le plein écran</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Во весь экран</source>
        <translation>Plein écran</translation>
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
    <name>tavrilo</name>
    <message>
        <location filename="../model/network_input_log.cpp" line="44"/>
        <source>Свой LUT</source>
        <translation>LUT personnalisée</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="68"/>
        <source>Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.</source>
        <translation>Choisissez une LUT 3D allant du Log de votre caméra vers Rec.709 et indiquez son gamma de sortie.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="70"/>
        <source>На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может потребоваться вход. LUT для Apple Log 2 сюда не подходит.</source>
        <translation>Sur Apple Developer, téléchargez Apple Log Profile et importez la LUT Apple Log → Rec.709. Une connexion peut être requise. La LUT pour Apple Log 2 ne convient pas ici.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="74"/>
        <source>На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не Apple Log.</source>
        <translation>Sur Apple Developer, téléchargez Apple Log 2 Profile et importez la LUT Apple Log 2 → Rec.709 avec le bon gamut d&apos;entrée. Une connexion peut être requise. C&apos;est un profil distinct, pas Apple Log.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="79"/>
        <source>На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. Файл Log to Linear 1DLUT не подходит.</source>
        <translation>Sur Samsung Developer, choisissez Samsung Log to Rec709 3DLUT_v1.0.cube. Une connexion peut être requise. Le fichier Log to Linear 1DLUT ne convient pas.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="83"/>
        <source>Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl выводит ACES AP0 и для этой проявки не подходит.</source>
        <translation>Décompressez le pack officiel Xiaomi et choisissez Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl produit de l&apos;ACES AP0 et ne convient pas à ce développement.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="87"/>
        <source>Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из официального пакета.</source>
        <translation>Pour le Log V2 8 bits de Filmic Pro 6.16.2 et ultérieur sur iOS et Android : FiLMiC_deLog_V2b.cube du pack officiel.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="91"/>
        <source>Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального пакета.</source>
        <translation>Pour le Log V2 de Filmic Pro 6.16.1 et antérieur sur iOS : FiLMiC_deLog_V2_legacy.cube du pack officiel.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="95"/>
        <source>Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для Android.</source>
        <translation>Pour le Log V3 10 bits sur iOS : FiLMiC_deLog_V3.cube. Le pack officiel ne contient pas de deLOG V3 pour Android.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="99"/>
        <source>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют творческий вид.</source>
        <translation>Pour le ProRes Log V3+ sur iOS : FiLMiC_deLogV3Plus_Neutral.cube. Les variantes Muted et Vibrant ajoutent un rendu créatif.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="131"/>
        <source>Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой LUT».</source>
        <translation>Pour ce profil, choisissez le fichier %1 du pack officiel. Pour une autre LUT, choisissez « LUT personnalisée ».</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="32"/>
        <source>Не удалось подключить Blackmagic Camera: %1</source>
        <translation>Impossible de connecter Blackmagic Camera : %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="38"/>
        <source>Камера подключилась, но присылает не видеопоток MPEG-TS.</source>
        <translation>La caméra est connectée, mais n&apos;envoie pas de flux vidéo MPEG-TS.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="40"/>
        <source>Камера подключилась, но в её потоке нет видео H.264 или HEVC.</source>
        <translation>La caméra est connectée, mais son flux ne contient pas de vidéo H.264 ou HEVC.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="42"/>
        <source>Камера подключилась, но её видео не удаётся декодировать.</source>
        <translation>La caméra est connectée, mais sa vidéo ne peut pas être décodée.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="237"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Impossible de démarrer le traitement : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="244"/>
        <source>Нет доступа к камере: у пользователя нет прав на устройства /dev/video*. Добавьте его в группу «video» и войдите в систему заново.</source>
        <translation>Pas d&apos;accès à la caméra : l&apos;utilisateur n&apos;a pas de droits sur les périphériques /dev/video*. Ajoutez-le au groupe « video » et reconnectez-vous.</translation>
    </message>
    <message>
        <source>Проблема с настройками: %1</source>
        <translation>Problème avec les réglages : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="373"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Les réglages ne sont pas enregistrés : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="398"/>
        <source>Ожидание кадров…</source>
        <translation>En attente d&apos;images…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5</source>
        <translation>%1 · %2 i/s · GPU %3 ms · %4 sautées · %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4 · готовятся ядра для %5</source>
        <translation>%1 · %2 i/s · CPU %3 ms · %4 sautées · préparation des noyaux pour %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4</source>
        <translation>%1 · %2 i/s · CPU %3 ms · %4 sautées</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Charge : GPU %1 ms par image, aucune image n&apos;est retardée</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: процессор %1 мс на кадр, кадр не задерживается</source>
        <translation>Charge : processeur %1 ms par image, aucune image n&apos;est retardée</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Mode cinéma désactivé : l&apos;ordinateur est très chaud. Réactivez-le quand il aura refroidi.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="428"/>
        <source>Кинорежим ослаблен: компьютер перегрет.</source>
        <translation>Mode cinéma réduit : l&apos;ordinateur est chaud.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="430"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Le mode économie d&apos;énergie est actif : le mode cinéma vide vite la batterie, mieux vaut le désactiver.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="433"/>
        <source>Видеокарта не используется (%1): кадры считает процессор.</source>
        <translation>La carte graphique n’est pas utilisée (%1) : le processeur calcule les images.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1=«%2» не называет устройство (auto, cpu или vulkan): выбрано auto.</source>
        <translation>%1=« %2 » ne désigne aucun appareil (auto, cpu ou vulkan) : auto est utilisé.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>TAVRILO_VULKAN_VALIDATION=«%1» — не значение переключателя (1, true, 0 или false): проверка Vulkan выключена.</source>
        <translation>TAVRILO_VULKAN_VALIDATION=« %1 » n’est pas une valeur d’interrupteur (1, true, 0 ou false) : la validation Vulkan est désactivée.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>Проверка Vulkan не включена: слой проверки не установлен (пакет vulkan-validationlayers).</source>
        <translation>La validation Vulkan n’est pas active : la couche de validation n’est pas installée (paquet vulkan-validationlayers).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Le GPU ne suit pas : %1 ms par image à %2 i/s. Baissez la résolution ou la cadence, ou désactivez certains effets.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Процессор не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Le processeur ne suit pas : %1 ms par image à %2 i/s. Baissez la résolution ou la cadence, ou désactivez certains effets.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="600"/>
        <source>тени</source>
        <translation>ombres</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="601"/>
        <source>света</source>
        <translation>hautes lumières</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="608"/>
        <source>%1 цв.</source>
        <translation>%1 coul.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="689"/>
        <source>Камеры не найдены.</source>
        <translation>Aucune caméra trouvée.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="774"/>
        <source>Камера остановилась: %1</source>
        <translation>La caméra s&apos;est arrêtée : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="775"/>
        <source>Камера не запустилась: %1</source>
        <translation>La caméra n&apos;a pas démarré : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="90"/>
        <source>Смотрю на лицо…</source>
        <translation>Analyse du visage…</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="92"/>
        <source>Лицо не найдено: сядьте в кадр и нажмите ещё раз.</source>
        <translation>Aucun visage trouvé : placez-vous dans le champ et cliquez à nouveau.</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="94"/>
        <source>Поворот %1°, приближение %2×</source>
        <translation>Rotation %1°, zoom %2×</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="116"/>
        <source>Кадр сохранён: %1-*.png</source>
        <translation>Image enregistrée : %1-*.png</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="119"/>
        <source>Кадр не сохранён: %1</source>
        <translation>Image non enregistrée : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_makeup.cpp" line="102"/>
        <source>Образ не сохранён: %1</source>
        <translation>Look non enregistré : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="119"/>
        <source>LUT не установлен. Скачайте его из официального источника и импортируйте .cube.</source>
        <translation>LUT non installée. Téléchargez-la depuis la source officielle et importez le .cube.</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="170"/>
        <location filename="../model/app_model_network.cpp" line="175"/>
        <location filename="../model/app_model_styles.cpp" line="451"/>
        <location filename="../model/app_model_styles.cpp" line="456"/>
        <source>LUT не импортирован: %1</source>
        <translation>LUT non importée : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="99"/>
        <source>%1 · анализ %2 мс</source>
        <translation>%1 · analyse %2 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо найдено</source>
        <translation>Visage trouvé</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо не найдено</source>
        <translation>Aucun visage trouvé</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="103"/>
        <source> · сегментация: </source>
        <translation> · segmentation : </translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="95"/>
        <source> · карта кожи — по силуэту человека</source>
        <translation> · carte de la peau d’après la silhouette de la personne</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="105"/>
        <source> · сегментация %1 мс</source>
        <translation> · segmentation %1 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="176"/>
        <source>Стиль не открылся: %1</source>
        <translation>Impossible d&apos;ouvrir le style : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="239"/>
        <source>Файл текстуры этого стиля не найден.</source>
        <translation>Fichier de texture de ce style introuvable.</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="313"/>
        <location filename="../model/app_model_styles.cpp" line="321"/>
        <source>Стиль не сохранён: %1</source>
        <translation>Style non enregistré : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="340"/>
        <source>Не удалось переименовать: %1</source>
        <translation>Impossible de renommer : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="367"/>
        <source>Не удалось удалить: %1</source>
        <translation>Impossible de supprimer : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="383"/>
        <source>Не удалось импортировать: %1</source>
        <translation>Impossible d&apos;importer : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="394"/>
        <source>Стиль импортирован, но часть его не взята: %1</source>
        <translation>Style importé, mais en partie seulement : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="402"/>
        <location filename="../model/app_model_styles.cpp" line="486"/>
        <source>Не удалось экспортировать: %1</source>
        <translation>Impossible d&apos;exporter : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="39"/>
        <source>Без текстуры</source>
        <translation>Sans texture</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="41"/>
        <source>Плёночное зерно</source>
        <translation>Grain argentique</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="43"/>
        <source>Пыль</source>
        <translation>Poussière</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="45"/>
        <source>Царапины</source>
        <translation>Rayures</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="47"/>
        <source>Засветка плёнки</source>
        <translation>Fuite de lumière</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="49"/>
        <source>Свой файл</source>
        <translation>Votre fichier</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="51"/>
        <source>2K зерно</source>
        <translation>Grain 2K</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="53"/>
        <source>Лёгкая пыль · KESTAN</source>
        <translation>Poussière légère · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="55"/>
        <source>Плёночные царапины · KESTAN</source>
        <translation>Rayures de pellicule · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="57"/>
        <source>Волоски и пыль · KESTAN</source>
        <translation>Poils et poussière · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Экран</source>
        <translation>Écran</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Перекрытие</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Мягкий свет</source>
        <translation>Lumière tamisée</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Умножение</source>
        <translation>Produit</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Добавление</source>
        <translation>Addition</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="172"/>
        <location filename="../model/app_model_textures.cpp" line="193"/>
        <source>Для текстуры нужна картинка или видео.</source>
        <translation>La texture demande une image ou une vidéo.</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="187"/>
        <source>Картинки и видео</source>
        <translation>Images et vidéos</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="16"/>
        <source>Нажмите «Авто»: кадр выправится сам.</source>
        <translation>Appuyez sur « Auto » : l’image se corrige toute seule.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="18"/>
        <source>Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии.</source>
        <translation>Activez la vérification de la peau et regardez le vectorscope : la peau doit se trouver près de la ligne.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="20"/>
        <source>Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока кожа не станет зелёной в проверке.</source>
        <translation>S’il y a une suggestion, appuyez sur « Vers le vert » ou « Vers le magenta » jusqu’à ce que la peau devienne verte dans la vérification.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="23"/>
        <source>Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.</source>
        <translation>Ça vous plaît ? Enregistrez le style pour y revenir d’un seul clic.</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="11"/>
        <source>Нагрузка: точки лица %1 мс на кадр — процессор; кадр ждёт их не дольше 20 мс</source>
        <translation>Charge : points du visage %1 ms par image sur le processeur ; une image les attend 20 ms au plus</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="22"/>
        <source>MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · дрожание век и бровей %4 px (без сглаживания %5 px)</source>
        <translation>MediaPipe %1 i/s, %2 ms par image (modèle %3 ms) · tremblement des paupières et des sourcils %4 px (sans lissage %5 px)</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="30"/>
        <source>Лицо не найдено · %1 кадр/с</source>
        <translation>Aucun visage trouvé · %1 i/s</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="83"/>
        <source>Авто: анализ кадров…</source>
        <translation>Auto : analyse des images…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="120"/>
        <source>Подстраиваю кожу…</source>
        <translation>Ajustement de la peau…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="142"/>
        <source>За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на вкладке «Лицо».</source>
        <translation>En 5 secondes, la peau n&apos;a pas atteint la normale : valeurs conservées, vérifiez-la dans l&apos;onglet « Visage ».</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожу довёл до нормы.</source>
        <translation>Peau ramenée à la normale.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожа в норме, не менял.</source>
        <translation>Peau déjà normale, inchangée.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="194"/>
        <source>Лицо не найдено: кожу не правил.</source>
        <translation>Aucun visage trouvé : peau non corrigée.</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="53"/>
        <source>Анализ референса и кадров…</source>
        <translation>Analyse de la référence et des images…</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="79"/>
        <source>Перенос не удался</source>
        <translation>Échec du transfert</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="937"/>
        <source>Не удалось запустить настройку OBS: %1</source>
        <translation>Impossible de lancer la configuration d’OBS : %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="947"/>
        <source>Настройка OBS не закончилась за %1 с и остановлена.</source>
        <translation>La configuration d’OBS ne s’est pas terminée en %1 s et a été arrêtée.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="950"/>
        <source>OBS настроен.</source>
        <translation>OBS est configuré.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="952"/>
        <source>Настройка OBS не удалась (код %1).</source>
        <translation>La configuration d’OBS a échoué (code %1).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="954"/>
        <source>Настраиваю OBS…</source>
        <translation>Configuration d’OBS…</translation>
    </message>
    <message>
        <source>Файл сохранён: %1</source>
        <translation>Fichier enregistré : %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::NetworkCameraControls</name>
    <message>
        <location filename="../model/network_controls.cpp" line="106"/>
        <source>Декодер · %1 бит</source>
        <translation>Décodeur · %1 bits</translation>
    </message>
</context>
<context>
    <name>tavrilo::SRTMonitor</name>
    <message>
        <location filename="../model/network_monitor.cpp" line="52"/>
        <source>Выберите Blackmagic Camera.</source>
        <translation>Choisissez Blackmagic Camera.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="54"/>
        <source>Подключаю Blackmagic Camera…</source>
        <translation>Connexion à Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="56"/>
        <source>Ожидаю поток Blackmagic Camera…</source>
        <translation>En attente du flux de Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="58"/>
        <source>SRT подключён. Ожидаю видеокадры…</source>
        <translation>SRT connecté. En attente des images…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="60"/>
        <source>Прямой эфир SRT</source>
        <translation>Direct SRT</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="62"/>
        <source>Возвращаю прежний профиль камеры…</source>
        <translation>Restauration du profil précédent de la caméra…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="64"/>
        <source>Ошибка SRT</source>
        <translation>Erreur SRT</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="149"/>
        <source>Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.</source>
        <translation>Recherche de Blackmagic Camera sur le réseau local. Ouvrez l&apos;application sur l&apos;iPhone et activez HTTP Server.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="155"/>
        <source>Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на iPhone, HTTP Server включён, а телефон и этот компьютер в одной сети.</source>
        <translation>Aucune Blackmagic Camera n’a répondu. Vérifiez que l’app est ouverte sur l’iPhone, que HTTP Server est activé et que le téléphone et cet ordinateur sont sur le même réseau.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="310"/>
        <source>Соединение с камерой прервано.</source>
        <translation>Connexion à la caméra interrompue.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="323"/>
        <source>Не удалось открыть приёмник SRT: %1</source>
        <translation>Impossible d&apos;ouvrir le récepteur SRT : %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="383"/>
        <source>Камера не предоставила управление разрешением: %1</source>
        <translation>La caméra ne permet pas de régler la résolution : %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="502"/>
        <source>Не удалось вернуть прежний профиль камеры: %1</source>
        <translation>Impossible de restaurer le profil précédent de la caméra : %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::VideoMonitor</name>
    <message>
        <location filename="../model/video_monitor.cpp" line="100"/>
        <source>Не удалось воспроизвести видео. Проверьте файл и его кодек.</source>
        <translation>Impossible de lire la vidéo. Vérifiez le fichier et son codec.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="40"/>
        <source>Ответ камеры не читается как JSON: %1</source>
        <translation>Réponse de la caméra illisible en JSON : %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="43"/>
        <source>В ответе камеры нет ожидаемого поля «%1».</source>
        <translation>La réponse de la caméra ne contient pas le champ attendu « %1 ».</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="51"/>
        <source>Ответ камеры не является объектом JSON.</source>
        <translation>La réponse de la caméra n&apos;est pas un objet JSON.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicControlError</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="82"/>
        <source>Камера сообщила статус «%1». Откройте настройки эфира на iPhone.</source>
        <translation>La caméra signale l&apos;état « %1 ». Ouvrez les réglages de diffusion sur l&apos;iPhone.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="84"/>
        <source>Blackmagic Camera ответила HTTP %1.</source>
        <translation>Blackmagic Camera a répondu HTTP %1.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="86"/>
        <source>Камера обнаружена, но её сетевой адрес недоступен.</source>
        <translation>Caméra détectée, mais son adresse réseau est inaccessible.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="88"/>
        <source>Нет доступа к локальной сети: разрешите Tavrilo связь с камерой в настройках брандмауэра.</source>
        <translation>Pas d&apos;accès au réseau local : autorisez Tavrilo à joindre la caméra dans les réglages du pare-feu.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="90"/>
        <source>На камере уже запущен эфир. Остановите его, чтобы открыть монитор.</source>
        <translation>Une diffusion est déjà en cours sur la caméra. Arrêtez-la pour ouvrir le moniteur.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="95"/>
        <source>Операция отменена.</source>
        <translation>Opération annulée.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicStreamControl</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="258"/>
        <source>Сертификат камеры не принят: он не тот, что она показала при подключении.</source>
        <translation>Certificat de la caméra refusé : ce n&apos;est pas celui présenté à la connexion.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="261"/>
        <source>Камера не ответила за %1 с.</source>
        <translation>La caméra n&apos;a pas répondu en %1 s.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="255"/>
        <source>Ответ камеры не читается как HTTP.</source>
        <translation>Réponse de la caméra illisible en HTTP.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="264"/>
        <source>Нет связи с камерой: %1</source>
        <translation>Pas de connexion avec la caméra : %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="337"/>
        <source>Камера ответила не «true» и не «false».</source>
        <translation>La caméra n&apos;a répondu ni « true » ni « false ».</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="278"/>
        <source>Ответ камеры больше %1 МБ, так камера не отвечает: чтение прервано.</source>
        <translation>La réponse de la caméra dépasse %1 Mo, aucune caméra ne répond ainsi : lecture interrompue.</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Could not create a temporary file for “%1”: %2.</source>
        <translation>Impossible de créer un fichier temporaire pour « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2.</source>
        <translation>Impossible de créer le dossier « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash folder “%1”: %2.</source>
        <translation>Impossible de créer le dossier de la Corbeille « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash record “%1”: %2.</source>
        <translation>Impossible de créer l’entrée de la Corbeille « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not write the Trash record “%1”: %2.</source>
        <translation>Impossible d’écrire l’entrée de la Corbeille « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not move to the Trash “%1”: %2.</source>
        <translation>Impossible de mettre « %1 » à la Corbeille : %2.</translation>
    </message>
    <message>
        <source>Could not create “%1”: %2.</source>
        <translation>Impossible de créer « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>Impossible d’ouvrir « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>Impossible de lire « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2.</source>
        <translation>Impossible d’écrire « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not replace “%1”: %2.</source>
        <translation>Impossible de remplacer « %1 » : %2.</translation>
    </message>
    <message>
        <source>Could not copy to a file without a name.</source>
        <translation>Impossible de copier vers un fichier sans nom.</translation>
    </message>
    <message>
        <source>Could not write a file without a name.</source>
        <translation>Impossible d’écrire un fichier sans nom.</translation>
    </message>
    <message>
        <source>Could not create a file without a name.</source>
        <translation>Impossible de créer un fichier sans nom.</translation>
    </message>
    <message>
        <source>Could not create a folder without a name.</source>
        <translation>Impossible de créer un dossier sans nom.</translation>
    </message>
    <message>
        <source>Could not move an item without a name to the Trash.</source>
        <translation>Impossible de mettre à la Corbeille un élément sans nom.</translation>
    </message>
    <message>
        <source>Could not find the home folder for the Trash.</source>
        <translation>Impossible de trouver le dossier personnel pour la Corbeille.</translation>
    </message>
    <message>
        <source>Could not move “%1” to the Trash: it lies on another file system.</source>
        <translation>Impossible de mettre « %1 » à la Corbeille : il se trouve sur un autre système de fichiers.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 Mio</translation>
    </message>
    <message>
        <source>“%1” is not a regular file and was not read.</source>
        <translation>« %1 » n’est pas un fichier ordinaire et n’a pas été lu.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 and was not read.</source>
        <translation>« %1 » dépasse %2 et n’a pas été lu.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text.</source>
        <translation>« %1 » n’est pas du texte UTF-8.</translation>
    </message>
    <message>
        <source>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</source>
        <translation>une LUT 1D : seules les tables 3D (LUT_3D_SIZE) sont prises en charge</translation>
    </message>
    <message>
        <source>no LUT_3D_SIZE: not a 3D .cube</source>
        <translation>pas de LUT_3D_SIZE : ce n’est pas un .cube 3D</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE %1 needs %2 values, the file has %3</source>
        <translation>LUT_3D_SIZE %1 demande %2 valeurs, le fichier en a %3</translation>
    </message>
    <message>
        <source>DOMAIN_MAX must be above DOMAIN_MIN</source>
        <translation>DOMAIN_MAX doit dépasser DOMAIN_MIN</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE must be a whole number from 2 to 65</source>
        <translation>LUT_3D_SIZE doit être un entier de 2 à 65</translation>
    </message>
    <message>
        <source>DOMAIN_MIN needs three numbers</source>
        <translation>DOMAIN_MIN demande trois nombres</translation>
    </message>
    <message>
        <source>DOMAIN_MAX needs three numbers</source>
        <translation>DOMAIN_MAX demande trois nombres</translation>
    </message>
    <message>
        <source>expected three numbers</source>
        <translation>trois nombres attendus</translation>
    </message>
    <message>
        <source>values before LUT_3D_SIZE</source>
        <translation>valeurs avant LUT_3D_SIZE</translation>
    </message>
    <message>
        <source>more values than LUT_3D_SIZE³</source>
        <translation>plus de valeurs que LUT_3D_SIZE³</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>not valid JSON</source>
        <translation>ce n’est pas du JSON valide</translation>
    </message>
    <message>
        <source>a style file must be a JSON object</source>
        <translation>un fichier de style doit être un objet JSON</translation>
    </message>
    <message>
        <source>not a style file: &quot;format&quot; must be &quot;quillet.style&quot;</source>
        <translation>ce n’est pas un fichier de style : « format » doit valoir « quillet.style »</translation>
    </message>
    <message>
        <source>written by a newer version (%1); unknown fields are kept but not used</source>
        <translation>écrit par une version plus récente (%1) : les champs inconnus sont gardés mais non utilisés</translation>
    </message>
    <message>
        <source>source.type: unknown value &quot;%1&quot;, using &quot;manual&quot;</source>
        <translation>source.type : valeur inconnue « %1 », « manual » utilisé</translation>
    </message>
    <message>
        <source>params: missing, using default values</source>
        <translation>params : absent, valeurs par défaut utilisées</translation>
    </message>
    <message>
        <source>%1: expected an object, ignored</source>
        <translation>%1 : objet attendu, ignoré</translation>
    </message>
    <message>
        <source>%1: expected true or false, ignored</source>
        <translation>%1 : true ou false attendu, ignoré</translation>
    </message>
    <message>
        <source>%1: expected text, ignored</source>
        <translation>%1 : texte attendu, ignoré</translation>
    </message>
    <message>
        <source>%1: expected a number, ignored</source>
        <translation>%1 : nombre attendu, ignoré</translation>
    </message>
    <message>
        <source>%1: value is not a usable number, ignored</source>
        <translation>%1 : nombre inutilisable, ignoré</translation>
    </message>
    <message>
        <source>%1: expected [r, g, b], ignored</source>
        <translation>%1 : [r, g, b] attendu, ignoré</translation>
    </message>
    <message>
        <source>%1: out of range, clamped</source>
        <translation>%1 : hors plage, ramené à la limite</translation>
    </message>
    <message>
        <source>%1: %2 is outside [%3, %4], set to %5</source>
        <translation>%1 : %2 hors de [%3, %4], réglé sur %5</translation>
    </message>
    <message>
        <source>style has too many members (more than %1)</source>
        <translation>Le style est trop volumineux : il contient plus de %1 éléments</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million a picture may have</source>
        <translation>l’image a %1 × %2 pixels, plus que les %3 millions permis</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</source>
        <translation>l’image a %1 × %2 pixels, plus que les %3 millions permis pour un PNG entrelacé</translation>
    </message>
    <message>
        <source>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</source>
        <translation>le PNG contient %1 Mo de pixels, plus que les %2 Mo décodables à temps</translation>
    </message>
    <message>
        <source>the PNG is wider or taller than %1 pixels</source>
        <translation>le PNG est plus large ou plus haut que %1 pixels</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>l’image PNG est abîmée ou d’un type qui n’est pas lu ici (%1)</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or cut short (%1)</source>
        <translation>l’image PNG est abîmée ou tronquée (%1)</translation>
    </message>
    <message>
        <source>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</source>
        <translation>le JPEG a des échantillons sur %1 bits ; seuls les JPEG 8 bits sont lus</translation>
    </message>
    <message>
        <source>the JPEG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>l’image JPEG est abîmée ou d’un type qui n’est pas lu ici (%1)</translation>
    </message>
    <message>
        <source>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</source>
        <translation>le JPEG est enregistré en plusieurs passes et demande %1 Mo pour être décodé, plus que les %2 Mo permis</translation>
    </message>
    <message>
        <source>the picture has too many scans</source>
        <translation>l’image a trop de passes</translation>
    </message>
    <message>
        <source>the JPEG picture is cut short</source>
        <translation>l’image JPEG est tronquée</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>l’image est trop grande</translation>
    </message>
    <message>
        <source>the file is not a PNG or JPEG picture</source>
        <translation>le fichier n’est pas une image PNG ou JPEG</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>le fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>the file is too large for a picture</source>
        <translation>le fichier est trop gros pour une image</translation>
    </message>
    <message>
        <source>the picture breaks the reader&apos;s limits</source>
        <translation>l’image dépasse les limites du lecteur</translation>
    </message>
    <message>
        <source>the picture does not decode</source>
        <translation>l’image ne se décode pas</translation>
    </message>
    <message>
        <source>the JPEG&apos;s size is not the one its header was checked with</source>
        <translation>la taille du JPEG n’est pas celle avec laquelle son en-tête a été vérifié</translation>
    </message>
    <message>
        <source>The LUT is larger than %1, more than the engine reads, and was not stored.</source>
        <translation>La LUT dépasse %1, plus que ce que lit le traitement, et n’a pas été enregistrée.</translation>
    </message>
    <message>
        <source>The texture extension “%1” cannot be part of a file name.</source>
        <translation>L’extension de texture « %1 » ne peut pas faire partie d’un nom de fichier.</translation>
    </message>
    <message>
        <source>Could not read the size of “%1”: %2.</source>
        <translation>Impossible de lire la taille de « %1 » : %2.</translation>
    </message>
    <message>
        <source>texture: the embedded picture is larger than 32 MiB and was left out</source>
        <translation>texture : l’image intégrée dépasse 32 Mio et a été laissée de côté</translation>
    </message>
    <message>
        <source>texture: the embedded picture is not valid base64 and was left out</source>
        <translation>texture : l’image intégrée n’est pas du base64 valide et a été laissée de côté</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture file name; the picture was left out</source>
        <translation>texture : « %1 » n’est pas un nom de fichier image utilisable ; l’image a été laissée de côté</translation>
    </message>
    <message>
        <source>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>texture : les données intégrées de « %1 » ne sont pas une image PNG ou JPEG utilisable (%2) et ont été laissées de côté</translation>
    </message>
    <message>
        <source>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>texture : le fichier de « %1 » n’est pas une image PNG ou JPEG utilisable (%2) et a été laissé de côté</translation>
    </message>
    <message>
        <source>texture: “%1” is not a regular file; the texture was left out</source>
        <translation>texture : « %1 » n’est pas un fichier ordinaire ; la texture a été laissée de côté</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture or video file name; the texture was left out</source>
        <translation>texture : « %1 » n’est pas un nom de fichier image ou vidéo utilisable ; la texture a été laissée de côté</translation>
    </message>
    <message>
        <source>texture: “%1” is neither embedded nor beside the style; the texture was left out</source>
        <translation>texture : « %1 » n’est ni dans le style ni à côté ; la texture a été laissée de côté</translation>
    </message>
    <message>
        <source>lut: the name “%1” is not a usable .cube file name; the LUT was left out</source>
        <translation>LUT : « %1 » n’est pas un nom de fichier .cube utilisable ; la LUT a été laissée de côté</translation>
    </message>
    <message>
        <source>lut: “%1” is neither embedded nor beside the style; the LUT was left out</source>
        <translation>LUT : « %1 » n’est ni dans le style ni à côté ; la LUT a été laissée de côté</translation>
    </message>
    <message>
        <source>lut: %1; the LUT was left out</source>
        <translation>LUT : %1 La LUT a été laissée de côté.</translation>
    </message>
    <message>
        <source>lut: %1 The LUT was left out</source>
        <translation>LUT : %1 La LUT a été laissée de côté.</translation>
    </message>
    <message>
        <source>“%1” could not be read and is not overwritten.</source>
        <translation>« %1 » n’a pas pu être lu et n’est pas écrasé.</translation>
    </message>
    <message>
        <source>The makeup looks would take more than %1 MiB in “%2”.</source>
        <translation>Les looks de maquillage prendraient plus de %1 Mio dans « %2 ».</translation>
    </message>
    <message>
        <source>%1: longer than %2 bytes</source>
        <translation>%1 : plus de %2 octets</translation>
    </message>
    <message>
        <source>The written style would be larger than %1, more than the library reads, and was not written.</source>
        <translation>Le style écrit dépasserait %1, plus que ce que la bibliothèque lit ; il n’a pas été écrit.</translation>
    </message>
    <message>
        <source>The name is longer than %1 bytes.</source>
        <translation>Le nom dépasse %1 octets.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be read, so it is left as it is and the preferences are not saved. %2</source>
        <translation>le fichier « %1 » n’a pas pu être lu : il reste tel quel et les réglages ne sont pas enregistrés. %2</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2); it was kept as “%3” and the preferences start empty.</source>
        <translation>le fichier « %1 » n’a pas pu être utilisé (%2) : il a été mis de côté sous « %3 » et les réglages repartent de zéro.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside (%3); preferences stay in memory and are not saved.</source>
        <translation>le fichier « %1 » n’a pas pu être utilisé (%2) ni mis de côté (%3) : les réglages restent en mémoire et ne sont pas enregistrés.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside; preferences stay in memory and are not saved.</source>
        <translation>le fichier « %1 » n’a pas pu être utilisé (%2) ni mis de côté : les réglages restent en mémoire et ne sont pas enregistrés.</translation>
    </message>
    <message>
        <source>The preferences could not be saved in “%1”. %2</source>
        <translation>impossible de les écrire dans « %1 ». %2</translation>
    </message>
    <message>
        <source>A preference was not stored: its key is not UTF-8 text.</source>
        <translation>un réglage n’a pas été enregistré : son nom n’est pas du texte UTF-8.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it is %2.</source>
        <translation>le réglage « %1 » n’a pas été enregistré : sa valeur ne peut pas être enregistrée (%2).</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would be %2.</source>
        <translation>le réglage « %1 » n’a pas été enregistré : le fichier de réglages serait %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would hold %2.</source>
        <translation>le réglage « %1 » n’a pas été enregistré : le fichier de réglages contiendrait %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it would take the room kept for the application&apos;s own settings.</source>
        <translation>le réglage « %1 » n’a pas été enregistré : il prendrait la place réservée aux réglages propres de l’application.</translation>
    </message>
    <message>
        <source>it leaves no room for the application&apos;s own settings</source>
        <translation>il ne laisse pas de place aux réglages propres de l’application</translation>
    </message>
    <message>
        <source>written again it would be larger than %1 MiB</source>
        <translation>réécrit, il dépasserait %1 Mio</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>il dépasse %1 Mio</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>il est imbriqué sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>it holds more than %1 values</source>
        <translation>il contient plus de %1 valeurs</translation>
    </message>
    <message>
        <source>it is not valid JSON</source>
        <translation>ce n’est pas du JSON valide</translation>
    </message>
    <message>
        <source>it does not hold a dictionary</source>
        <translation>il ne contient pas de dictionnaire</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>plus grand que %1 Mio</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>plus de %1 valeurs</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>il contient %1</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>imbriqué sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>an integer above the 64-bit signed range</source>
        <translation>un entier au-delà de la plage signée sur 64 bits</translation>
    </message>
    <message>
        <source>a number that is not finite</source>
        <translation>un nombre qui n’est pas fini</translation>
    </message>
    <message>
        <source>text that is not UTF-8</source>
        <translation>un texte qui n’est pas en UTF-8</translation>
    </message>
    <message>
        <source>a dictionary key that is not UTF-8</source>
        <translation>une clé de dictionnaire qui n’est pas en UTF-8</translation>
    </message>
    <message>
        <source>an empty (null) value</source>
        <translation>une valeur vide (null)</translation>
    </message>
    <message>
        <source>a value that failed to parse</source>
        <translation>une valeur illisible</translation>
    </message>
    <message>
        <source>a value of unknown kind</source>
        <translation>une valeur de type inconnu</translation>
    </message>
    <message>
        <source>a data value that is not base64 text</source>
        <translation>des données qui ne sont pas du texte base64</translation>
    </message>
    <message>
        <source>a dictionary key “%1” with a lone &quot;$&quot;</source>
        <translation>une clé de dictionnaire « %1 » avec un « $ » isolé</translation>
    </message>
    <message>
        <source>the model takes %1 × %2 × %3 = %4 values, not %5</source>
        <translation>le modèle prend %1 × %2 × %3 = %4 valeurs, pas %5</translation>
    </message>
    <message>
        <source>the model could not run: %1</source>
        <translation>le modèle n’a pas pu tourner : %1</translation>
    </message>
    <message>
        <source>the model gave %1 outputs instead of %2</source>
        <translation>le modèle a donné %1 sorties au lieu de %2</translation>
    </message>
    <message>
        <source>output %1 is not a continuous float tensor</source>
        <translation>la sortie %1 n’est pas un tenseur float contigu</translation>
    </message>
    <message>
        <source>model %1: %2</source>
        <translation>modèle %1 : %2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n’existe pas</translation>
    </message>
    <message>
        <source>not an ONNX model, or the file is truncated</source>
        <translation>pas un modèle ONNX, ou le fichier est tronqué</translation>
    </message>
    <message>
        <source>it has %1 inputs; one picture is expected</source>
        <translation>il a %1 entrées ; une seule image est attendue</translation>
    </message>
    <message>
        <source>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</source>
        <translation>son entrée %1 %2 n’est pas une image float de taille fixe [1, canaux (1 à 4), hauteur, largeur]</translation>
    </message>
    <message>
        <source>it has no outputs</source>
        <translation>il n’a aucune sortie</translation>
    </message>
    <message>
        <source>OpenCV cannot load it: %1</source>
        <translation>OpenCV ne peut pas le charger : %1</translation>
    </message>
    <message>
        <source>OpenCV cannot load it</source>
        <translation>OpenCV ne peut pas le charger</translation>
    </message>
    <message>
        <source>output %1 has %2 values, but the file declares %3</source>
        <translation>la sortie %1 a %2 valeurs, mais le fichier déclare %3</translation>
    </message>
    <message>
        <source>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</source>
        <translation>les sorties du détecteur de visages ne sont pas 512 et 384 ancres de scores et de cadres</translation>
    </message>
    <message>
        <source>the face detector does not take a square colour picture of 128 or 256 pixels</source>
        <translation>le détecteur de visages n’accepte pas d’image couleur carrée de 128 ou 256 pixels</translation>
    </message>
    <message>
        <source>the iris model gave too few values</source>
        <translation>le modèle de l’iris a donné trop peu de valeurs</translation>
    </message>
    <message>
        <source>the face-mesh model is needed</source>
        <translation>le modèle de maillage du visage est nécessaire</translation>
    </message>
    <message>
        <source>the face-mesh and iris models must take a square colour picture</source>
        <translation>les modèles de maillage du visage et de l’iris doivent accepter une image couleur carrée</translation>
    </message>
    <message>
        <source>the face-mesh model gave no points or no face score</source>
        <translation>le modèle de maillage du visage n’a donné aucun point ou aucun score de visage</translation>
    </message>
    <message>
        <source>the model %1 does not load</source>
        <translation>le modèle %1 ne se charge pas</translation>
    </message>
    <message>
        <source>the person segmentation network does not take an RGB picture</source>
        <translation>le réseau de segmentation des personnes n’accepte pas d’image RVB</translation>
    </message>
    <message>
        <source>unexpected output</source>
        <translation>sortie du modèle inattendue</translation>
    </message>
    <message>
        <source>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</source>
        <translation>%1 : le modèle de segmentation des personnes prend des images %2 × %3 × %4, pas 256 × 256 × 3</translation>
    </message>
    <message>
        <source>the colour profile cannot be read</source>
        <translation>le profil de couleur est illisible</translation>
    </message>
    <message>
        <source>the colour profile is not an RGB profile</source>
        <translation>le profil de couleur n’est pas RVB</translation>
    </message>
    <message>
        <source>no sRGB profile</source>
        <translation>pas de profil sRGB</translation>
    </message>
    <message>
        <source>the colour profile gives no conversion to sRGB</source>
        <translation>le profil de couleur ne permet pas de convertir en sRGB</translation>
    </message>
    <message>
        <source>capture: %1 has no format %2</source>
        <translation>capture : %1 n’a pas de format %2</translation>
    </message>
    <message>
        <source>capture: %1 cannot run its format at %2 frames per second</source>
        <translation>capture : %1 ne peut pas filmer dans son format à %2 images par seconde</translation>
    </message>
    <message>
        <source>capture: no frame handler is set</source>
        <translation>capture : personne ne reçoit les images</translation>
    </message>
    <message>
        <source>capture: %1 offers no format</source>
        <translation>capture : %1 ne propose aucun format</translation>
    </message>
    <message>
        <source>capture: the camera was disconnected</source>
        <translation>capture : la caméra a été débranchée</translation>
    </message>
    <message>
        <source>capture: no camera has the id &quot;%1&quot;</source>
        <translation>capture : aucune caméra n’a l’identifiant « %1 »</translation>
    </message>
    <message>
        <source>capture: no frame buffer: %1</source>
        <translation>capture : pas de tampon pour l’image : %1</translation>
    </message>
    <message>
        <source>capture: %1 does not offer that format</source>
        <translation>capture : %1 ne propose pas ce format</translation>
    </message>
    <message>
        <source>capture: %1 refused the format: %2</source>
        <translation>capture : %1 a refusé le format : %2</translation>
    </message>
    <message>
        <source>capture: %1 chose %2x%3 instead of %4x%5</source>
        <translation>capture : %1 a choisi %2x%3 au lieu de %4x%5</translation>
    </message>
    <message>
        <source>capture: %1 has no stream buffers: %2</source>
        <translation>capture : %1 n’a pas de tampons de flux : %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not described: %2</source>
        <translation>capture : %1 : tampon de flux non décrit : %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not mapped: %2</source>
        <translation>capture : %1 : tampon de flux non projeté en mémoire : %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not queued: %2</source>
        <translation>capture : %1 : tampon de flux non mis en file : %2</translation>
    </message>
    <message>
        <source>capture: %1 does not stream: %2</source>
        <translation>capture : %1 ne diffuse pas : %2</translation>
    </message>
    <message>
        <source>capture: the stream is not running</source>
        <translation>capture : le flux ne tourne pas</translation>
    </message>
    <message>
        <source>capture: waiting for a frame failed: %1</source>
        <translation>capture : l’attente d’une image a échoué : %1</translation>
    </message>
    <message>
        <source>capture: no frame from the camera: %1</source>
        <translation>capture : aucune image de la caméra : %1</translation>
    </message>
    <message>
        <source>capture: a stream buffer could not be queued again: %1</source>
        <translation>capture : un tampon de flux n’a pas pu être remis en file : %1</translation>
    </message>
    <message>
        <source>capture: cannot open %1 (%2): %3</source>
        <translation>capture : impossible d’ouvrir %1 (%2) : %3</translation>
    </message>
    <message>
        <source>camera file %1: %2</source>
        <translation>fichier caméra %1 : %2</translation>
    </message>
    <message>
        <source>camera file %1: no video stream that can be decoded</source>
        <translation>fichier caméra %1 : aucun flux vidéo décodable</translation>
    </message>
    <message>
        <source>camera file %1: out of memory</source>
        <translation>fichier caméra %1 : mémoire épuisée</translation>
    </message>
    <message>
        <source>camera file %1: picture size %2x%3 is not usable</source>
        <translation>fichier caméra %1 : la taille d’image %2x%3 est inutilisable</translation>
    </message>
    <message>
        <source>camera file %1: no picture could be decoded</source>
        <translation>fichier caméra %1 : aucune image n’a pu être décodée</translation>
    </message>
    <message>
        <source>camera file %1: cannot start again: %2</source>
        <translation>fichier caméra %1 : impossible de recommencer : %2</translation>
    </message>
    <message>
        <source>camera file %1 changed since it was listed</source>
        <translation>le fichier caméra %1 a changé depuis qu’il a été listé</translation>
    </message>
    <message>
        <source>camera file: the stream is not running</source>
        <translation>fichier caméra : le flux ne tourne pas</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert %2</source>
        <translation>fichier caméra %1 : impossible de convertir %2</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert this pixel format</source>
        <translation>fichier caméra %1 : impossible de convertir ce format de pixels</translation>
    </message>
    <message>
        <source>camera file %1: a frame could not be converted</source>
        <translation>fichier caméra %1 : une image n’a pas pu être convertie</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erreur inconnue</translation>
    </message>
    <message>
        <source>shader compilation failed: %1</source>
        <translation>la compilation des shaders a échoué : %1</translation>
    </message>
    <message>
        <source>kernel not found: %1</source>
        <translation>noyau introuvable : %1</translation>
    </message>
    <message>
        <source>cannot create pipeline %1: %2</source>
        <translation>impossible de créer le pipeline %1 : %2</translation>
    </message>
    <message>
        <source>cannot create the glow textures</source>
        <translation>impossible de créer les textures de lueur</translation>
    </message>
    <message>
        <source>cannot create the depth-of-field textures</source>
        <translation>impossible de créer les textures de profondeur de champ</translation>
    </message>
    <message>
        <source>the device cannot hold the engine&apos;s fixed textures</source>
        <translation>le périphérique ne peut pas contenir les textures fixes du traitement</translation>
    </message>
    <message>
        <source>the Vulkan validation layer is not installed</source>
        <translation>la couche de validation Vulkan n&apos;est pas installée</translation>
    </message>
    <message>
        <source>%1 failed (VkResult %2)</source>
        <translation>l&apos;appel %1 a échoué (VkResult %2)</translation>
    </message>
    <message>
        <source>no Vulkan driver</source>
        <translation>aucun pilote Vulkan</translation>
    </message>
    <message>
        <source>cannot listen to the Vulkan validation layer</source>
        <translation>impossible de recevoir les messages de la couche de validation Vulkan</translation>
    </message>
    <message>
        <source>no Vulkan device that can run the kernels</source>
        <translation>aucun périphérique Vulkan ne peut exécuter les noyaux</translation>
    </message>
    <message>
        <source>only a CPU-type Vulkan device (%1)</source>
        <translation>seulement un périphérique Vulkan qui calcule sur le processeur (%1)</translation>
    </message>
    <message>
        <source>cannot create a sampler</source>
        <translation>impossible de créer un échantillonneur</translation>
    </message>
    <message>
        <source>cannot create a command pool</source>
        <translation>impossible de créer un pool de commandes</translation>
    </message>
    <message>
        <source>cannot allocate device memory</source>
        <translation>impossible d&apos;allouer la mémoire du périphérique</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>la vérification a été arrêtée</translation>
    </message>
    <message>
        <source>the device cannot hold the test frame</source>
        <translation>le périphérique ne peut pas contenir l&apos;image de test</translation>
    </message>
    <message>
        <source>the test frame failed: %1</source>
        <translation>l&apos;image de test a échoué : %1</translation>
    </message>
    <message>
        <source>the test frame cannot be read back</source>
        <translation>impossible de relire l&apos;image de test</translation>
    </message>
    <message>
        <source>no device or no pipeline</source>
        <translation>aucun périphérique ou aucun pipeline</translation>
    </message>
    <message>
        <source>the processor cannot grade the test frame</source>
        <translation>le processeur ne peut pas traiter l&apos;image de test</translation>
    </message>
    <message>
        <source>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</source>
        <translation>l&apos;image de test s&apos;écarte de celle du processeur de %1 codes au plus dans %2 canaux sur %3</translation>
    </message>
    <message>
        <source>this build has no Vulkan support</source>
        <translation>cette version du programme ne prend pas en charge Vulkan</translation>
    </message>
    <message>
        <source>the graphics card cannot take the camera&apos;s planes</source>
        <translation>la carte graphique ne peut pas recevoir les plans de l&apos;image de la caméra</translation>
    </message>
    <message>
        <source>the graphics card cannot make the frame&apos;s textures</source>
        <translation>la carte graphique ne peut pas créer les textures de l&apos;image</translation>
    </message>
    <message>
        <source>the graphics card was lost: %1</source>
        <translation>la carte graphique a été perdue : %1</translation>
    </message>
    <message>
        <source>the graphics card failed a frame: %1</source>
        <translation>la carte graphique a échoué sur une image : %1</translation>
    </message>
</context>
</TS>
