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
    <name>AdaptStyleBanner</name>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="36"/>
        <source>Адаптировать настройки под вашу камеру и свет?</source>
        <translation>Адаптувати налаштування під вашу камеру та світло?</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="42"/>
        <source>Нет</source>
        <translation>Ні</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="47"/>
        <source>Адаптировать</source>
        <translation>Адаптувати</translation>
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
    <name>AutoCorrectionBlock</name>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="30"/>
        <source>Авто</source>
        <translation>Авто</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="73"/>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="77"/>
        <source>Вернуть значения, которые были до «Авто»</source>
        <translation>Повернути значення, що були до «Авто»</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="88"/>
        <source>Вернуть баланс белого</source>
        <translation>Повернути баланс білого</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="90"/>
        <source>Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.</source>
        <translation>Лише «Температура» й «Відтінок», якими вони були до «Авто». Експозиція й тон лишаться.</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="99"/>
        <source>Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.</source>
        <translation>Один раз виправить світло й колір кадру, потім до 5 секунд сама доводитиме шкіру до норми. Значення з&apos;являться в повзунках, їх можна підправити.</translation>
    </message>
</context>
<context>
    <name>AutoVariantsRow</name>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Оттенок</source>
        <translation>Відтінок</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Температура</source>
        <translation>Температура</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="32"/>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="92"/>
        <source>Скрыть варианты</source>
        <translation>Сховати варіанти</translation>
    </message>
</context>
<context>
    <name>BlackmagicCameraControls</name>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="21"/>
        <source>На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone к Wi-Fi той же локальной сети, что и этот компьютер, и оставьте приложение открытым.</source>
        <translation>На iPhone відкрийте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. У Network Access увімкніть HTTP Server. Підключіть iPhone до Wi-Fi тієї самої локальної мережі, що й цей комп&apos;ютер, і залиште застосунок відкритим.</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="33"/>
        <source>Камера Blackmagic</source>
        <translation>Камера Blackmagic</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Отключить камеру</source>
        <translation>Від&apos;єднати камеру</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Повторить подключение</source>
        <translation>Підключити знову</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="69"/>
        <source>Разрешение</source>
        <translation>Роздільність</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="79"/>
        <source>Частота</source>
        <translation>Частота</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="94"/>
        <source>Разрешение и частота появятся после подключения камеры.</source>
        <translation>Роздільність і частота з&apos;являться після підключення камери.</translation>
    </message>
</context>
<context>
    <name>BlackmagicDiscovery</name>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="305"/>
        <source>Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.</source>
        <translation>Служба Avahi не запущена: камер у локальній мережі не видно. Запустіть avahi-daemon.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="309"/>
        <source>Не удалось начать поиск камер в локальной сети.</source>
        <translation>Не вдалося почати пошук камер у локальній мережі.</translation>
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
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами компьютер может не успевать.</source>
        <translation>4K — у 4 рази більше пікселів, ніж 1080p. З усіма ефектами комп&apos;ютер може не встигати.</translation>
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
    <name>CinemaConfirmation</name>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="14"/>
        <source>Кинорежим нагружает компьютер</source>
        <translation>Кінорежим навантажує комп&apos;ютер</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="32"/>
        <source>Обработка кадров и нейросети работают постоянно: процессор занят, компьютер греется, а ноутбук быстрее разряжает батарею и при перегреве может снизить частоту. Изображение не задерживается. Если компьютер перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.</source>
        <translation>Обробка кадрів і нейромережі працюють постійно: процесор зайнятий, комп&apos;ютер гріється, а ноутбук швидше розряджає батарею і за перегріву може знизити частоту. Зображення не затримується. Якщо комп&apos;ютер перегріється, кінорежим сам послабиться, а за сильного перегріву вимкнеться. Під час найпершого ввімкнення моделі глибини й розмиття руху готуються кілька секунд.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="49"/>
        <source>Включить</source>
        <translation>Увімкнути</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="58"/>
        <source>Включить и больше не спрашивать</source>
        <translation>Увімкнути й більше не питати</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="67"/>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>CinemaSection</name>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="32"/>
        <source>Кинорежим</source>
        <translation>Кінорежим</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="53"/>
        <source>Включить снова</source>
        <translation>Увімкнути знову</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="62"/>
        <source>Шумоподавление</source>
        <translation>Зменшення шуму</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="71"/>
        <source>выкл.</source>
        <translation>вимк.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="93"/>
        <source>Пока ограничено значением %1: при большей силе кожа на движении может смазываться.</source>
        <translation>Поки обмежено значенням %1: за більшої сили шкіра в русі може змазуватися.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="101"/>
        <source>Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.</source>
        <translation>Прибирає шум у тінях і кольорові плями; кадр не затримує. Рух не розмазує.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="114"/>
        <source>Глубина резкости и бокэ</source>
        <translation>Глибина різкості й боке</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="124"/>
        <source>Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.</source>
        <translation>Боке — гарне розмиття фону, як у світлосильного об&apos;єктива: ви лишаєтеся в різкості, а вогники й відблиски позаду розпливаються м&apos;якими колами. Діафрагма задає його силу.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="140"/>
        <source>Диафрагма</source>
        <translation>Діафрагма</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="183"/>
        <source>24 кадра</source>
        <translation>24 кадри</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="201"/>
        <source>Затвор</source>
        <translation>Затвор</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="244"/>
        <source>Кинорамки</source>
        <translation>Кінорамки</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="251"/>
        <source>Без рамок</source>
        <translation>Без рамок</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="259"/>
        <source>Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.</source>
        <translation>Чорні смуги згори й знизу, як у кіно. Видно у вікні, в OBS і на знімку.</translation>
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
    <name>CompositionSection</name>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="17"/>
        <source>Композиция</source>
        <translation>Композиція</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="28"/>
        <source>Выровнять и кадрировать</source>
        <translation>Вирівняти й кадрувати</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="36"/>
        <source>Сбросить</source>
        <translation>Скинути</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="46"/>
        <source>Авто: следить за лицом</source>
        <translation>Авто: стежити за обличчям</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="56"/>
        <source>Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.</source>
        <translation>Ставить очі точно на верхню третину, із запасом над головою. Наближає до 1,5×, тому краще працює з нерухомої камери. Колір не змінює.</translation>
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
    <name>Engine</name>
    <message>
        <location filename="../model/engine_texts.cpp" line="18"/>
        <source>Нет устройства для обработки кадров</source>
        <translation>Немає пристрою для обробки кадрів</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="19"/>
        <source>Камера не найдена</source>
        <translation>Камеру не знайдено</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="20"/>
        <source>Кинорежим готовится…</source>
        <translation>Кінорежим готується…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="21"/>
        <source>ошибка</source>
        <translation>помилка</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="22"/>
        <source>Эта камера не снимает 24 кадра в секунду</source>
        <translation>Ця камера не знімає 24 кадри на секунду</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="23"/>
        <source>Размытие движения готовится…</source>
        <translation>Розмиття руху готується…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="24"/>
        <source>Размытие движения недоступно на этом компьютере</source>
        <translation>Розмиття руху недоступне на цьому комп&apos;ютері</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="25"/>
        <source>Не удалось выделить кадры для размытия движения</source>
        <translation>Не вдалося виділити кадри для розмиття руху</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="26"/>
        <source>Некорректное имя входного LUT</source>
        <translation>Некоректна назва вхідного LUT</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="27"/>
        <source>Входной LUT не найден</source>
        <translation>Вхідний LUT не знайдено</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="28"/>
        <source>Не удалось загрузить входной LUT</source>
        <translation>Не вдалося завантажити вхідний LUT</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="29"/>
        <source>не указана</source>
        <translation>не вказана</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="30"/>
        <source>PNG не записался</source>
        <translation>PNG не записався</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="31"/>
        <source>Модель точек лица не найдена в приложении</source>
        <translation>Модель точок обличчя не знайдено в застосунку</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="32"/>
        <source>Модель сегментации не найдена в приложении</source>
        <translation>Модель сегментації не знайдено в застосунку</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="33"/>
        <source>Модель сегментации человека не найдена в приложении</source>
        <translation>Модель сегментації людини не знайдено в застосунку</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="34"/>
        <source>нет анализа кадра</source>
        <translation>немає аналізу кадру</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="36"/>
        <source>Видео не открылось: файла нет или в нём нет видео.</source>
        <translation>Відео не відкрилося: файлу немає або в ньому немає відео.</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="38"/>
        <source>нет кадров с камеры</source>
        <translation>немає кадрів з камери</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="39"/>
        <source>баланс белого не менял: мало нейтральных цветов</source>
        <translation>баланс білого не змінював: мало нейтральних кольорів</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="41"/>
        <source>Картинка не открылась</source>
        <translation>Зображення не відкрилося</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="42"/>
        <source>Нет кадров с камеры</source>
        <translation>Немає кадрів з камери</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="43"/>
        <source>тонирование не найдено</source>
        <translation>тонування не знайдено</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="45"/>
        <source>красный</source>
        <translation>червоний</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="46"/>
        <source>оранжевый</source>
        <translation>помаранчевий</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="47"/>
        <source>жёлтый</source>
        <translation>жовтий</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="48"/>
        <source>зелёный</source>
        <translation>зелений</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="49"/>
        <source>бирюзовый</source>
        <translation>бірюзовий</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="50"/>
        <source>синий</source>
        <translation>синій</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="51"/>
        <source>фиолетовый</source>
        <translation>фіолетовий</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="52"/>
        <source>пурпурный</source>
        <translation>пурпуровий</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="53"/>
        <source>Холоднее</source>
        <translation>Холодніше</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="54"/>
        <source>Авто</source>
        <translation>Авто</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="55"/>
        <source>Теплее</source>
        <translation>Тепліше</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="56"/>
        <source>Зеленее</source>
        <translation>Зеленіше</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="57"/>
        <source>Пурпурнее</source>
        <translation>Пурпуровіше</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="64"/>
        <source>%1×%2 · %3 · матрица %4 · кривая %5</source>
        <translation>%1×%2 · %3 · матриця %4 · крива %5</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="65"/>
        <source>Глубина %1 мс · %2 раз в секунду</source>
        <translation>Глибина %1 мс · %2 разів на секунду</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="66"/>
        <source>Глубина недоступна: %1</source>
        <translation>Глибина недоступна: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="67"/>
        <source>24 кадра без размытия: %1</source>
        <translation>24 кадри без розмиття: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="68"/>
        <source>24 кадра · затвор %1° · размытие сила %2</source>
        <translation>24 кадри · затвор %1° · сила розмиття %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="69"/>
        <source>LUT «%1» не читается: %2</source>
        <translation>LUT «%1» не читається: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="70"/>
        <source>LUT «%1» не найден</source>
        <translation>LUT «%1» не знайдено</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="71"/>
        <source>PipeWire недоступен: камера «%1» появится, когда он запустится</source>
        <translation>PipeWire недоступний: камера «%1» з&apos;явиться, коли він запуститься</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="72"/>
        <source>Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «%1» не увидят</source>
        <translation>Немає пристрою v4l2loopback: програми, які читають лише V4L2-камери, не побачать «%1»</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="74"/>
        <source>Устройство %1 не открывается: %2</source>
        <translation>Пристрій %1 не відкривається: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="75"/>
        <source>Камера V4L2 «%1»: %2</source>
        <translation>Камера V4L2 «%1»: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="76"/>
        <source>Устройство %1 не принимает кадры %2×%3 YUYV</source>
        <translation>Пристрій %1 не приймає кадри %2×%3 YUYV</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="77"/>
        <source>Устройство %1 перестало принимать кадры: %2</source>
        <translation>Пристрій %1 перестав приймати кадри: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="79"/>
        <source>PNG не записался: %1</source>
        <translation>PNG не записався: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="80"/>
        <source>тон: контраст %1, света %2, тени %3, чёрные %4</source>
        <translation>тон: контраст %1, світла %2, тіні %3, чорні %4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="81"/>
        <source>насыщенность %1, плотность %2</source>
        <translation>насиченість %1, щільність %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="82"/>
        <source>тонирование: тени %1°/%2, света %3°/%4</source>
        <translation>тонування: тіні %1°/%2, світла %3°/%4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="85"/>
        <source>баланс белого %1 / %2 (оттенок — по коже)</source>
        <translation>баланс білого %1 / %2 (відтінок — за шкірою)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="86"/>
        <source>баланс белого %1 / %2</source>
        <translation>баланс білого %1 / %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="87"/>
        <source>оттенок %1 по коже; температуру не менял: мало нейтральных цветов</source>
        <translation>відтінок %1 за шкірою; температуру не змінював: мало нейтральних кольорів</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="88"/>
        <source>экспозиция %1 ст. (по лицу)</source>
        <translation>експозиція %1 ст. (за обличчям)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="89"/>
        <source>экспозиция %1 ст.</source>
        <translation>експозиція %1 ст.</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="90"/>
        <source>света %1</source>
        <translation>світла %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="91"/>
        <source>тени %1</source>
        <translation>тіні %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="92"/>
        <source>контраст %1</source>
        <translation>контраст %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="103"/>
        <source>Авто: %1</source>
        <translation>Авто: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="104"/>
        <source>приглушены: %1</source>
        <translation>приглушено: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="106"/>
        <source>HSL по референсу: %1</source>
        <translation>HSL за референсом: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="107"/>
        <source>приглушены (нет в референсе): %1</source>
        <translation>приглушено (немає в референсі): %1</translation>
    </message>
    <message>
        <source>NV12 · 8 бит</source>
        <translation>NV12 · 8 біт</translation>
    </message>
    <message>
        <source>NV12 · 8 бит · полный диапазон</source>
        <translation>NV12 · 8 біт · повний діапазон</translation>
    </message>
    <message>
        <source>P010 · 10 бит</source>
        <translation>P010 · 10 біт</translation>
    </message>
    <message>
        <source>P010 · 10 бит · полный диапазон</source>
        <translation>P010 · 10 біт · повний діапазон</translation>
    </message>
    <message>
        <source>действие не разрешено</source>
        <translation>дію не дозволено</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>диск лише для читання</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>на диску немає місця</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>неприпустимий аргумент</translation>
    </message>
    <message>
        <source>нельзя переместить на другой диск</source>
        <translation>не можна перемістити на інший диск</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>немає доступу</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>немає такого файлу чи теки</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>відкрито забагато файлів</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>помилка введення-виведення</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>тека не порожня</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>перевищено дискову квоту</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>задовга назва файлу</translation>
    </message>
    <message>
        <source>слишком много символических ссылок подряд</source>
        <translation>забагато символьних посилань поспіль</translation>
    </message>
    <message>
        <source>устройство или файл заняты</source>
        <translation>пристрій або файл зайняті</translation>
    </message>
    <message>
        <source>файл слишком большой</source>
        <translation>файл завеликий</translation>
    </message>
    <message>
        <source>файл уже есть</source>
        <translation>файл уже існує</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>це не тека</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>це тека</translation>
    </message>
    <message>
        <source>Картинка не открылась: %1</source>
        <translation>Зображення не відкрилося: %1</translation>
    </message>
    <message>
        <source>файла нет или формат не подходит.</source>
        <translation>файлу немає або формат не підходить.</translation>
    </message>
</context>
<context>
    <name>FaceTab</name>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Закрыть проверку кожи</source>
        <translation>Закрити перевірку шкіри</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Проверить кожу</source>
        <translation>Перевірити шкіру</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="80"/>
        <source>Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.</source>
        <translation>Покаже, чи не пішла шкіра в зелений або в червоний, і підкаже, як повернути її колір.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="102"/>
        <source>Убрать акне</source>
        <translation>Прибрати акне</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="107"/>
        <source>Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.</source>
        <translation>Прибирає прищі, темні цятки й зайві почервоніння на шкірі. Пори лишаються, губи й очі не змінюються. За великої сили можуть зникнути веснянки й щетина, червоне тату може зблякнути.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="112"/>
        <source>Прыщи, тёмные точки и покраснения; поры остаются.</source>
        <translation>Прищі, темні цятки й почервоніння; пори лишаються.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="125"/>
        <source>Защита кожи</source>
        <translation>Захист шкіри</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="136"/>
        <source>Переход</source>
        <translation>Перехід</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="141"/>
        <source>Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.</source>
        <translation>Наскільки плавно захист шкіри переходить у волосся біля обличчя: 0 — різка межа, більше — стиль на волоссі наростає поступово.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="147"/>
        <source>Показать маску кожи</source>
        <translation>Показати маску шкіри</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="169"/>
        <source>Тон кожи</source>
        <translation>Тон шкіри</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="176"/>
        <source>Подтон</source>
        <translation>Підтон</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="181"/>
        <source>Холоднее (розовее) или теплее (желтее) по линии кожи.</source>
        <translation>Холодніше (рожевіше) чи тепліше (жовтіше) уздовж лінії шкіри.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="188"/>
        <source>Ровность</source>
        <translation>Рівність</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="193"/>
        <source>Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.</source>
        <translation>Зводить різні відтінки обличчя до спільного. Губи й очі зберігають свої.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="199"/>
        <source>Мы сделали ваш тон кожи ровнее</source>
        <translation>Ми зробили ваш тон шкіри рівнішим</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="204"/>
        <source>От баланса</source>
        <translation>Від балансу</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="209"/>
        <source>Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.</source>
        <translation>Наскільки шкіра ігнорує Температуру й Відтінок кадру: за сильного колірного зсуву вона не стає сірою чи зеленою.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="214"/>
        <source>Насыщенность</source>
        <translation>Насиченість</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="219"/>
        <source>То же, что насыщенность в зоне «Кожа».</source>
        <translation>Те саме, що насиченість у зоні «Шкіра».</translation>
    </message>
</context>
<context>
    <name>FilePanels</name>
    <message>
        <source>Папка</source>
        <translation>Тека</translation>
    </message>
</context>
<context>
    <name>FrameTab</name>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="36"/>
        <source>Видеомонитор</source>
        <translation>Відеомонітор</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="60"/>
        <source>До / после</source>
        <translation>До / після</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="79"/>
        <source>Сохранить кадр</source>
        <translation>Зберегти кадр</translation>
    </message>
</context>
<context>
    <name>GuideBanner</name>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="18"/>
        <source>Авто</source>
        <translation>Авто</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="21"/>
        <source>Проверить кожу</source>
        <translation>Перевірити шкіру</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="24"/>
        <source>Открыть проверку</source>
        <translation>Відкрити перевірку</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="27"/>
        <source>Сохранить стиль</source>
        <translation>Зберегти стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="69"/>
        <source>Шаг %1 из %2</source>
        <translation>Крок %1 з %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="90"/>
        <source>Понятно</source>
        <translation>Зрозуміло</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="101"/>
        <source>Скрыть подсказки. Вернуть их можно в меню «Справка».</source>
        <translation>Сховати підказки. Повернути їх можна в меню «Довідка».</translation>
    </message>
</context>
<context>
    <name>InputLogControls</name>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="21"/>
        <source>Проявка Log</source>
        <translation>Проявлення Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="28"/>
        <source>Профиль Log</source>
        <translation>Профіль Log</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="54"/>
        <source>Входной LUT</source>
        <translation>Вхідний LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="59"/>
        <source>Без входного LUT</source>
        <translation>Без вхідного LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="81"/>
        <source>Выход LUT</source>
        <translation>Вихід LUT</translation>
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
        <translation>Офіційне джерело</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="116"/>
        <source>Скачать пакет LUT</source>
        <translation>Завантажити пакет LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="126"/>
        <source>Импорт входного LUT…</source>
        <translation>Імпорт вхідного LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>Импорт входного LUT</source>
        <translation>Імпорт вхідного LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="138"/>
        <source>Использовать LUT стиля</source>
        <translation>Використати LUT стилю</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="144"/>
        <source>Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».</source>
        <translation>Проявлення застосовується до кольорокорекції і зберігається окремо від стилю. Виберіть той самий Log і колірне охоплення, що й у джерела. Для готового Rec.709 використовуйте джерело «Blackmagic Camera — Rec.709».</translation>
    </message>
</context>
<context>
    <name>LutSection</name>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>Импорт LUT</source>
        <translation>Імпорт LUT</translation>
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
        <translation>Імпорт LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="84"/>
        <location filename="../gui/qml/LutSection.qml" line="85"/>
        <source>Убрать LUT</source>
        <translation>Прибрати LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="94"/>
        <source>Этот LUT уже применяется на входе камеры.</source>
        <translation>Цей LUT уже застосовується на вході камери.</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="104"/>
        <source>Сила</source>
        <translation>Сила</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="129"/>
        <source>Экспортировать вид в LUT…</source>
        <translation>Експортувати вигляд у LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="132"/>
        <source>Сохраняет вид в файл .cube, который другая программа кладёт поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.</source>
        <translation>Зберігає вигляд у файл .cube, який інша програма накладає поверх кадру. У LUT потрапляє лише колір: віньєтка, світіння, зерно, шкіра й макіяж залежать від місця в кадрі та обличчя, їх у таблицю не записати.</translation>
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
        <translation>Файл</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Відеомонітор</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="104"/>
        <source>Настройки…</source>
        <translation>Налаштування…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="109"/>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="116"/>
        <source>Справка</source>
        <translation>Довідка</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="120"/>
        <source>Показать подсказки</source>
        <translation>Показати підказки</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="301"/>
        <source>Сохранить как стиль</source>
        <translation>Зберегти як стиль</translation>
    </message>
</context>
<context>
    <name>MakeupLooksSection</name>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="28"/>
        <source>Естественный</source>
        <translation>Природний</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="30"/>
        <source>Дневной</source>
        <translation>Денний</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="32"/>
        <source>Вечерний</source>
        <translation>Вечірній</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="34"/>
        <source>Стрелки</source>
        <translation>Стрілки</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="36"/>
        <source>Красные губы</source>
        <translation>Червоні губи</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="69"/>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="77"/>
        <source>Образы</source>
        <translation>Образи</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="111"/>
        <source>Мои образы</source>
        <translation>Мої образи</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="140"/>
        <source>Переименовать…</source>
        <translation>Перейменувати…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="148"/>
        <source>Удалить…</source>
        <translation>Видалити…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="160"/>
        <source>Удалить образ</source>
        <translation>Видалити образ</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="174"/>
        <source>Сохранить как образ…</source>
        <translation>Зберегти як образ…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="184"/>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="186"/>
        <source>Вернуть значения, которые были до образа</source>
        <translation>Повернути значення, що були до образу</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="195"/>
        <source>Образ один раз записывает значения в ползунки ниже, дальше всё можно править.</source>
        <translation>Образ один раз записує значення в повзунки нижче, далі все можна правити.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="216"/>
        <source>Сохранить как образ</source>
        <translation>Зберегти як образ</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="226"/>
        <source>Переименовать образ</source>
        <translation>Перейменувати образ</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="236"/>
        <source>Удалить образ «%1»?</source>
        <translation>Видалити образ «%1»?</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="263"/>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="274"/>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>MakeupTab</name>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="54"/>
        <source>В этом разделе что-то включено</source>
        <translation>У цьому розділі щось увімкнено</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="118"/>
        <source>Макияж</source>
        <translation>Макіяж</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="122"/>
        <source>Макияж рисуется в сам кадр и попадает в OBS.</source>
        <translation>Макіяж малюється в сам кадр і потрапляє в OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="145"/>
        <source>Губы</source>
        <translation>Губи</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="162"/>
        <source>Цвет</source>
        <translation>Колір</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="163"/>
        <source>Цвет губ</source>
        <translation>Колір губ</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="169"/>
        <location filename="../gui/qml/MakeupTab.qml" line="270"/>
        <location filename="../gui/qml/MakeupTab.qml" line="304"/>
        <source>Сила</source>
        <translation>Сила</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="173"/>
        <source>Цвет ложится на оттенок губ, а блики и складки остаются.</source>
        <translation>Колір лягає на відтінок губ, а відблиски й складки лишаються.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="178"/>
        <source>Растушёвка</source>
        <translation>Розтушовка</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="182"/>
        <source>Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.</source>
        <translation>Наскільки м&apos;який край губ: 0 — чіткий контур, більше — колір плавно сходить до краю.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="189"/>
        <source>Глаза</source>
        <translation>Очі</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="206"/>
        <source>Подводка</source>
        <translation>Підводка</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="209"/>
        <source>Линия по корням ресниц; на глаз не заходит.</source>
        <translation>Лінія по корінцях вій; на око не заходить.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="214"/>
        <source>Длина</source>
        <translation>Довжина</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="218"/>
        <source>Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».</source>
        <translation>Підводка продовжується за куточок ока й сходить у гострий кінчик. Малюється із силою підводки: спершу підніміть «Підводку».</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="223"/>
        <source>Подъём</source>
        <translation>Підйом</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="228"/>
        <source>0 — кончик идёт по продолжению века, 100 — к концу брови.</source>
        <translation>0 — кінчик іде продовженням повіки, 100 — до кінця брови.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="233"/>
        <source>Ширина</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="238"/>
        <source>Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.</source>
        <translation>Товщина там, де стрілка відходить від повіки; разом із нею потовщується підводка біля зовнішнього куточка.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="243"/>
        <source>Ресницы</source>
        <translation>Вії</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="246"/>
        <source>Свои ресницы становятся гуще; кожа вокруг не темнеет.</source>
        <translation>Власні вії стають густішими; шкіра довкола не темніє.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="253"/>
        <source>Брови</source>
        <translation>Брови</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="273"/>
        <source>Брови гуще; кожа вокруг не темнеет.</source>
        <translation>Брови густіші; шкіра довкола не темніє.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="280"/>
        <source>Лицо</source>
        <translation>Обличчя</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="297"/>
        <source>Румяна</source>
        <translation>Рум&apos;яна</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="298"/>
        <source>Цвет румян</source>
        <translation>Колір рум&apos;ян</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="307"/>
        <source>Лёгкий цвет на скулах.</source>
        <translation>Легкий колір на вилицях.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="312"/>
        <source>Контуринг</source>
        <translation>Контуринг</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="315"/>
        <source>Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.</source>
        <translation>М&apos;які тіні під вилицями, уздовж щелепи, на скронях і з боків носа: обличчя здається вужчим, а фон не змінюється.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="333"/>
        <source>Показать точки лица</source>
        <translation>Показати точки обличчя</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="335"/>
        <source>Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.</source>
        <translation>Точки, за якими лягає макіяж: видно, чи тримаються вони на обличчі в русі. Лише у вікні.</translation>
    </message>
    <message>
        <source>Стрелка</source>
        <translation>Стрілка</translation>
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
    <name>NetworkCameraPicker</name>
    <message>
        <location filename="../gui/qml/NetworkCameraPicker.qml" line="16"/>
        <source>Выберите камеру</source>
        <translation>Виберіть камеру</translation>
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
    <name>ReferenceSection</name>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Выберите картинку, стиль которой нужно перенести</source>
        <translation>Виберіть зображення, стиль якого треба перенести</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Картинки (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</source>
        <translation>Зображення (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="35"/>
        <location filename="../gui/qml/ReferenceSection.qml" line="48"/>
        <source>Стиль с картинки…</source>
        <translation>Стиль із зображення…</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="57"/>
        <source>Отменить</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="85"/>
        <source>Сила</source>
        <translation>Сила</translation>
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
        <location filename="../gui/qml/Sidebar.qml" line="214"/>
        <source>Переименовать стиль</source>
        <translation>Перейменувати стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="224"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Видалити стиль «%1»?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="244"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>Файл стилю переміститься в Кошик, звідти його можна повернути.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="261"/>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="273"/>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Скрыть сообщение</source>
        <translation>Сховати повідомлення</translation>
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
    <name>SkinCheckCard</name>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="20"/>
        <source>Оттенок кожи: в норме</source>
        <translation>Відтінок шкіри: у нормі</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в жёлтый и зелёный</source>
        <translation>у жовтий і зелений</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в пурпурный и красный</source>
        <translation>у пурпуровий і червоний</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="23"/>
        <source>Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)</source>
        <translation>Відтінок шкіри: зсувається %1 на %2° (на вектороскопі %3°)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>как снято</source>
        <translation>як знято</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>%1% к снятому</source>
        <translation>%1% до знятого</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="30"/>
        <source>Насыщенность кожи: %1</source>
        <translation>Насиченість шкіри: %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»</source>
        <translation>шкіра насиченіша, ніж знята: перевірте «Температуру» й «Насиченість»</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»</source>
        <translation>шкіра блідіша, ніж знята: перевірте «Насиченість» і «Щільність»</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="32"/>
        <source>Насыщенность кожи: %1 — %2</source>
        <translation>Насиченість шкіри: %1 — %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к пурпурному</source>
        <translation>Ближче до пурпурового</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к зелёному</source>
        <translation>Ближче до зеленого</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Исправит цвет кожи</source>
        <translation>Виправить колір шкіри</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Шаг к норме</source>
        <translation>Крок до норми</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок кожи (зона «Кожа»)</source>
        <translation>Відтінок шкіри (зона «Шкіра»)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок</source>
        <translation>Відтінок</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="97"/>
        <source>Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.</source>
        <translation>Зелена шкіра — норма, жовта — помітний відлив, червона — сильний відлив або пересвіт. Видно лише тут, в OBS не потрапляє.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="108"/>
        <source>Вектороскоп</source>
        <translation>Вектороскоп</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="126"/>
        <source>Увеличить середину: цвета веб-камеры обычно неяркие</source>
        <translation>Збільшити середину: кольори вебкамери зазвичай неяскраві</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="134"/>
        <source>Лицо не найдено</source>
        <translation>Обличчя не знайдено</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="155"/>
        <source>Пересвет на лице: %1%</source>
        <translation>Пересвіт на обличчі: %1%</translation>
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
    <name>StandardStyle</name>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Стандартный</source>
        <translation>Стандартний</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Кино 303</source>
        <translation>Кіно 303</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино 303+макияж</source>
        <translation>Кіно 303+макіяж</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино Мягкий</source>
        <translation>Кіно М&apos;який</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="34"/>
        <source>Белая кожа</source>
        <translation>Світла шкіра</translation>
    </message>
</context>
<context>
    <name>StyleLibrary</name>
    <message>
        <source>Без названия</source>
        <translation>Без назви</translation>
    </message>
    <message>
        <source>Файл не является стилем</source>
        <translation>Файл не є стилем</translation>
    </message>
    <message>
        <source>Это не 3D LUT в формате .cube: %1</source>
        <translation>Це не 3D LUT у форматі .cube: %1</translation>
    </message>
</context>
<context>
    <name>StylesTab</name>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <source>Импорт стиля</source>
        <translation>Імпорт стилю</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Стили (*.json)</source>
        <translation>Стилі (*.json)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Экспорт стиля</source>
        <translation>Експорт стилю</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>Экспорт в LUT</source>
        <translation>Експорт у LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="113"/>
        <source>Стили</source>
        <translation>Стилі</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="127"/>
        <source>Импорт…</source>
        <translation>Імпорт…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="140"/>
        <source>Только избранное</source>
        <translation>Лише обране</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="153"/>
        <source>В избранном пока ничего нет: отметьте стиль звёздочкой.</source>
        <translation>В обраному поки нічого немає: позначте стиль зірочкою.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="163"/>
        <source>Выключить стиль</source>
        <translation>Вимкнути стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="166"/>
        <source>Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.</source>
        <translation>Повернути значення, що були до стилю, разом із макіяжем, боке й текстурою. Правки поверх стилю зникнуть.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="174"/>
        <location filename="../gui/qml/StylesTab.qml" line="321"/>
        <source>Избранное</source>
        <translation>Обране</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="178"/>
        <source>Стандартные</source>
        <translation>Стандартні</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="182"/>
        <location filename="../gui/qml/StylesTab.qml" line="340"/>
        <source>Мои стили</source>
        <translation>Мої стилі</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="241"/>
        <source>Нажмите ещё раз, чтобы выключить стиль</source>
        <translation>Натисніть ще раз, щоб вимкнути стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="350"/>
        <source>Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».</source>
        <translation>Власних стилів поки немає: налаштуйте кадр і натисніть «Зберегти стиль…».</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="369"/>
        <source>Сохранить стиль…</source>
        <translation>Зберегти стиль…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="372"/>
        <source>Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.</source>
        <translation>Стиль зберігає колір, зони й захист шкіри, макіяж, боке, зменшення шуму й текстуру. Експозиція і баланс білого лишаються налаштуванням камери.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="382"/>
        <source>Сбросить стиль</source>
        <translation>Скинути стиль</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="420"/>
        <source>Переименовать…</source>
        <translation>Перейменувати…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="431"/>
        <source>Экспортировать…</source>
        <translation>Експортувати…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="437"/>
        <source>Экспортировать в LUT…</source>
        <translation>Експортувати в LUT…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="448"/>
        <source>Удалить…</source>
        <translation>Видалити…</translation>
    </message>
</context>
<context>
    <name>TextureSection</name>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>Убрать из избранного</source>
        <translation>Прибрати з обраного</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>В избранное</source>
        <translation>До обраного</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="110"/>
        <source>%1 — файл не найден</source>
        <translation>%1 — файл не знайдено</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="113"/>
        <source>Нажмите ещё раз, чтобы выключить текстуру</source>
        <translation>Натисніть ще раз, щоб вимкнути текстуру</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="125"/>
        <source>Убрать из списка. Сам файл останется на месте.</source>
        <translation>Прибрати зі списку. Сам файл лишиться на місці.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="146"/>
        <source>Текстуры</source>
        <translation>Текстури</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="154"/>
        <source>Только избранное</source>
        <translation>Лише обране</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="164"/>
        <source>Стандартные</source>
        <translation>Стандартні</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="179"/>
        <source>Без текстуры</source>
        <translation>Без текстури</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="193"/>
        <source>Мои текстуры</source>
        <translation>Мої текстури</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="218"/>
        <source>В избранном пока ничего нет: отметьте текстуру звёздочкой.</source>
        <translation>В обраному поки нічого немає: позначте текстуру зірочкою.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="228"/>
        <source>Сейчас включена своя текстура стиля</source>
        <translation>Зараз увімкнено власну текстуру стилю</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="241"/>
        <source>Добавить файл…</source>
        <translation>Додати файл…</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="243"/>
        <source>Выберите картинку или видео для наложения</source>
        <translation>Виберіть зображення чи відео для накладання</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="270"/>
        <source>Наложение</source>
        <translation>Накладання</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="288"/>
        <source>Интенсивность</source>
        <translation>Інтенсивність</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="291"/>
        <source>Масштаб</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="345"/>
        <source>Зациклить видео</source>
        <translation>Зациклити відео</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="356"/>
        <source>Запустить с начала</source>
        <translation>Запустити спочатку</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="364"/>
        <source>Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.</source>
        <translation>Власне зображення чи відео лягає поверх кадру, як плівка: виберіть файл або перетягніть його у вікно. Зерно інструмента «Зерно» йде поверх текстури.</translation>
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
    <name>VideoFileSide</name>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Открыть видео</source>
        <translation>Відкрити відео</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Видео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</source>
        <translation>Відео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="43"/>
        <source>Открыть видео…</source>
        <translation>Відкрити відео…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="52"/>
        <source>Открываю видео…</source>
        <translation>Відкриваю відео…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="114"/>
        <source>Перетащите сюда видеофайл</source>
        <translation>Перетягніть сюди відеофайл</translation>
    </message>
</context>
<context>
    <name>VideoMonitorFormat</name>
    <message>
        <source>%1 бит</source>
        <translation>%1 біт</translation>
    </message>
</context>
<context>
    <name>VideoMonitorWindow</name>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="16"/>
        <source>Видеомонитор</source>
        <translation>Відеомонітор</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="53"/>
        <source>Источник видео</source>
        <translation>Джерело відео</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="60"/>
        <source>Blackmagic Camera · SRT</source>
        <translation>Blackmagic Camera · SRT</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="68"/>
        <source>Видеофайл</source>
        <translation>Відеофайл</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="107"/>
        <source>Blackmagic Camera</source>
        <translation>Blackmagic Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="113"/>
        <source>Камера Blackmagic</source>
        <translation>Камера Blackmagic</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Отключить камеру</source>
        <translation>Від&apos;єднати камеру</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Повторить подключение</source>
        <translation>Підключити знову</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="177"/>
        <source>Прямой эфир SRT</source>
        <translation>Прямий ефір SRT</translation>
    </message>
</context>
<context>
    <name>VideoPlaybackView</name>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="58"/>
        <source>Кадр назад</source>
        <translation>Кадр назад</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Пауза</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Воспроизвести</source>
        <translation>Відтворити</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="70"/>
        <source>Кадр вперёд</source>
        <translation>Кадр уперед</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="85"/>
        <source>Позиция</source>
        <translation>Позиція</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Выйти из полноэкранного режима</source>
        <translation>Вийти з повноекранного режиму</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Во весь экран</source>
        <translation>На весь екран</translation>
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
    <name>tavrilo</name>
    <message>
        <location filename="../model/network_input_log.cpp" line="44"/>
        <source>Свой LUT</source>
        <translation>Свій LUT</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="68"/>
        <source>Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.</source>
        <translation>Виберіть 3D LUT з Log вашої камери в Rec.709 і вкажіть його вихідну гаму.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="70"/>
        <source>На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может потребоваться вход. LUT для Apple Log 2 сюда не подходит.</source>
        <translation>На Apple Developer завантажте Apple Log Profile й імпортуйте LUT Apple Log → Rec.709. Може знадобитися вхід. LUT для Apple Log 2 сюди не підходить.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="74"/>
        <source>На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не Apple Log.</source>
        <translation>На Apple Developer завантажте Apple Log 2 Profile й імпортуйте LUT Apple Log 2 → Rec.709 з відповідним вхідним колірним охопленням. Може знадобитися вхід. Це окремий профіль, не Apple Log.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="79"/>
        <source>На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. Файл Log to Linear 1DLUT не подходит.</source>
        <translation>На Samsung Developer виберіть Samsung Log to Rec709 3DLUT_v1.0.cube. Може знадобитися вхід. Файл Log to Linear 1DLUT не підходить.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="83"/>
        <source>Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl выводит ACES AP0 и для этой проявки не подходит.</source>
        <translation>Розпакуйте офіційний пакет Xiaomi і виберіть Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl виводить ACES AP0 і для цього проявлення не підходить.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="87"/>
        <source>Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из официального пакета.</source>
        <translation>Для 8-бітного Log V2 у Filmic Pro 6.16.2 і новіших на iOS та Android: FiLMiC_deLog_V2b.cube з офіційного пакета.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="91"/>
        <source>Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального пакета.</source>
        <translation>Для Log V2 у Filmic Pro 6.16.1 і старіших на iOS: FiLMiC_deLog_V2_legacy.cube з офіційного пакета.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="95"/>
        <source>Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для Android.</source>
        <translation>Для 10-бітного Log V3 на iOS: FiLMiC_deLog_V3.cube. Офіційний пакет не містить deLOG V3 для Android.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="99"/>
        <source>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют творческий вид.</source>
        <translation>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варіанти Muted і Vibrant додають творчий вигляд.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="131"/>
        <source>Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой LUT».</source>
        <translation>Для цього профілю виберіть файл %1 з офіційного пакета. Для іншого LUT виберіть «Свій LUT».</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="32"/>
        <source>Не удалось подключить Blackmagic Camera: %1</source>
        <translation>Не вдалося підключити Blackmagic Camera: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="38"/>
        <source>Камера подключилась, но присылает не видеопоток MPEG-TS.</source>
        <translation>Камера підключилася, але надсилає не відеопотік MPEG-TS.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="40"/>
        <source>Камера подключилась, но в её потоке нет видео H.264 или HEVC.</source>
        <translation>Камера підключилася, але в її потоці немає відео H.264 чи HEVC.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="42"/>
        <source>Камера подключилась, но её видео не удаётся декодировать.</source>
        <translation>Камера підключилася, але її відео не вдається декодувати.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="237"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Не вдалося запустити обробку: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="244"/>
        <source>Нет доступа к камере: у пользователя нет прав на устройства /dev/video*. Добавьте его в группу «video» и войдите в систему заново.</source>
        <translation>Немає доступу до камери: користувач не має прав на пристрої /dev/video*. Додайте його до групи «video» і ввійдіть у систему знову.</translation>
    </message>
    <message>
        <source>Проблема с настройками: %1</source>
        <translation>Проблема з налаштуваннями: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="373"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Налаштування не зберігаються: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="398"/>
        <source>Ожидание кадров…</source>
        <translation>Очікування кадрів…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5</source>
        <translation>%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4 · готовятся ядра для %5</source>
        <translation>%1 · %2 к/с · процесор %3 мс · пропущено %4 · готуються ядра для %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4</source>
        <translation>%1 · %2 к/с · процесор %3 мс · пропущено %4</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Навантаження: відеокарта %1 мс на кадр, кадр не затримується</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: процессор %1 мс на кадр, кадр не задерживается</source>
        <translation>Навантаження: процесор %1 мс на кадр, кадр не затримується</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Кінорежим вимкнено: комп&apos;ютер дуже перегрітий. Увімкніть знову, коли він охолоне.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="428"/>
        <source>Кинорежим ослаблен: компьютер перегрет.</source>
        <translation>Кінорежим послаблено: комп&apos;ютер перегрітий.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="430"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Увімкнено режим енергозбереження: кінорежим швидко витрачає батарею, краще вимкнути його.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="433"/>
        <source>Видеокарта не используется (%1): кадры считает процессор.</source>
        <translation>Відеокарта не використовується (%1): кадри обчислює процесор.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1=«%2» не называет устройство (auto, cpu или vulkan): выбрано auto.</source>
        <translation>%1=«%2» не називає пристрій (auto, cpu або vulkan): вибрано auto.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>TAVRILO_VULKAN_VALIDATION=«%1» — не значение переключателя (1, true, 0 или false): проверка Vulkan выключена.</source>
        <translation>TAVRILO_VULKAN_VALIDATION=«%1» — не значення перемикача (1, true, 0 або false): перевірку Vulkan вимкнено.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>Проверка Vulkan не включена: слой проверки не установлен (пакет vulkan-validationlayers).</source>
        <translation>Перевірку Vulkan не ввімкнено: шар перевірки не встановлено (пакет vulkan-validationlayers).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Відеокарта не встигає: %1 мс на кадр при %2 к/с. Зменште роздільність чи частоту або вимкніть частину ефектів.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Процессор не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Процесор не встигає: %1 мс на кадр при %2 к/с. Зменште роздільність чи частоту або вимкніть частину ефектів.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="600"/>
        <source>тени</source>
        <translation>тіні</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="601"/>
        <source>света</source>
        <translation>світла</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="608"/>
        <source>%1 цв.</source>
        <translation>%1 кол.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="689"/>
        <source>Камеры не найдены.</source>
        <translation>Камер не знайдено.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="774"/>
        <source>Камера остановилась: %1</source>
        <translation>Камера зупинилася: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="775"/>
        <source>Камера не запустилась: %1</source>
        <translation>Камера не запустилася: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="90"/>
        <source>Смотрю на лицо…</source>
        <translation>Дивлюся на обличчя…</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="92"/>
        <source>Лицо не найдено: сядьте в кадр и нажмите ещё раз.</source>
        <translation>Обличчя не знайдено: сядьте в кадр і натисніть ще раз.</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="94"/>
        <source>Поворот %1°, приближение %2×</source>
        <translation>Поворот %1°, наближення %2×</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="116"/>
        <source>Кадр сохранён: %1-*.png</source>
        <translation>Кадр збережено: %1-*.png</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="119"/>
        <source>Кадр не сохранён: %1</source>
        <translation>Кадр не збережено: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_makeup.cpp" line="102"/>
        <source>Образ не сохранён: %1</source>
        <translation>Образ не збережено: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="119"/>
        <source>LUT не установлен. Скачайте его из официального источника и импортируйте .cube.</source>
        <translation>LUT не встановлено. Завантажте його з офіційного джерела й імпортуйте .cube.</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="170"/>
        <location filename="../model/app_model_network.cpp" line="175"/>
        <location filename="../model/app_model_styles.cpp" line="451"/>
        <location filename="../model/app_model_styles.cpp" line="456"/>
        <source>LUT не импортирован: %1</source>
        <translation>LUT не імпортовано: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="99"/>
        <source>%1 · анализ %2 мс</source>
        <translation>%1 · аналіз %2 мс</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо найдено</source>
        <translation>Обличчя знайдено</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо не найдено</source>
        <translation>Обличчя не знайдено</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="103"/>
        <source> · сегментация: </source>
        <translation> · сегментація: </translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="95"/>
        <source> · карта кожи — по силуэту человека</source>
        <translation> · карта шкіри — за силуетом людини</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="105"/>
        <source> · сегментация %1 мс</source>
        <translation> · сегментація %1 мс</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="176"/>
        <source>Стиль не открылся: %1</source>
        <translation>Стиль не відкрився: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="239"/>
        <source>Файл текстуры этого стиля не найден.</source>
        <translation>Файл текстури цього стилю не знайдено.</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="313"/>
        <location filename="../model/app_model_styles.cpp" line="321"/>
        <source>Стиль не сохранён: %1</source>
        <translation>Стиль не збережено: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="340"/>
        <source>Не удалось переименовать: %1</source>
        <translation>Не вдалося перейменувати: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="367"/>
        <source>Не удалось удалить: %1</source>
        <translation>Не вдалося видалити: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="383"/>
        <source>Не удалось импортировать: %1</source>
        <translation>Не вдалося імпортувати: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="394"/>
        <source>Стиль импортирован, но часть его не взята: %1</source>
        <translation>Стиль імпортовано, але частину його не взято: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="402"/>
        <location filename="../model/app_model_styles.cpp" line="486"/>
        <source>Не удалось экспортировать: %1</source>
        <translation>Не вдалося експортувати: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="39"/>
        <source>Без текстуры</source>
        <translation>Без текстури</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="41"/>
        <source>Плёночное зерно</source>
        <translation>Плівкове зерно</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="43"/>
        <source>Пыль</source>
        <translation>Пил</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="45"/>
        <source>Царапины</source>
        <translation>Подряпини</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="47"/>
        <source>Засветка плёнки</source>
        <translation>Засвітка плівки</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="49"/>
        <source>Свой файл</source>
        <translation>Свій файл</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="51"/>
        <source>2K зерно</source>
        <translation>2K зерно</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="53"/>
        <source>Лёгкая пыль · KESTAN</source>
        <translation>Легкий пил · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="55"/>
        <source>Плёночные царапины · KESTAN</source>
        <translation>Плівкові подряпини · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="57"/>
        <source>Волоски и пыль · KESTAN</source>
        <translation>Волоски й пил · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Экран</source>
        <translation>Екран</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Перекрытие</source>
        <translation>Перекриття</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Мягкий свет</source>
        <translation>М&apos;яке світло</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Умножение</source>
        <translation>Множення</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Добавление</source>
        <translation>Додавання</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="172"/>
        <location filename="../model/app_model_textures.cpp" line="193"/>
        <source>Для текстуры нужна картинка или видео.</source>
        <translation>Для текстури потрібне зображення чи відео.</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="187"/>
        <source>Картинки и видео</source>
        <translation>Зображення й відео</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="16"/>
        <source>Нажмите «Авто»: кадр выправится сам.</source>
        <translation>Натисніть «Авто»: кадр виправиться сам.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="18"/>
        <source>Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии.</source>
        <translation>Увімкніть перевірку шкіри й подивіться на вектороскоп: шкіра має лежати біля лінії.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="20"/>
        <source>Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока кожа не станет зелёной в проверке.</source>
        <translation>Якщо є підказка, натискайте «Ближче до зеленого» або «Ближче до пурпурового», доки шкіра не стане зеленою в перевірці.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="23"/>
        <source>Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.</source>
        <translation>Подобається? Збережіть стиль, щоб повернутися до нього одним натисканням.</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="11"/>
        <source>Нагрузка: точки лица %1 мс на кадр — процессор; кадр ждёт их не дольше 20 мс</source>
        <translation>Навантаження: точки обличчя %1 мс на кадр — процесор; кадр чекає на них не довше 20 мс</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="22"/>
        <source>MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · дрожание век и бровей %4 px (без сглаживания %5 px)</source>
        <translation>MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · тремтіння повік і брів %4 px (без згладжування %5 px)</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="30"/>
        <source>Лицо не найдено · %1 кадр/с</source>
        <translation>Обличчя не знайдено · %1 кадр/с</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="83"/>
        <source>Авто: анализ кадров…</source>
        <translation>Авто: аналіз кадрів…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="120"/>
        <source>Подстраиваю кожу…</source>
        <translation>Підлаштовую шкіру…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="142"/>
        <source>За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на вкладке «Лицо».</source>
        <translation>За 5 секунд шкіра не дійшла до норми: значення залишено, перевірте її на вкладці «Обличчя».</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожу довёл до нормы.</source>
        <translation>Шкіру довів до норми.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожа в норме, не менял.</source>
        <translation>Шкіра в нормі, не змінював.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="194"/>
        <source>Лицо не найдено: кожу не правил.</source>
        <translation>Обличчя не знайдено: шкіру не правив.</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="53"/>
        <source>Анализ референса и кадров…</source>
        <translation>Аналіз референсу й кадрів…</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="79"/>
        <source>Перенос не удался</source>
        <translation>Перенесення не вдалося</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="937"/>
        <source>Не удалось запустить настройку OBS: %1</source>
        <translation>Не вдалося запустити налаштування OBS: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="947"/>
        <source>Настройка OBS не закончилась за %1 с и остановлена.</source>
        <translation>Налаштування OBS не завершилося за %1 с, його зупинено.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="950"/>
        <source>OBS настроен.</source>
        <translation>OBS налаштовано.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="952"/>
        <source>Настройка OBS не удалась (код %1).</source>
        <translation>Налаштування OBS не вдалося (код %1).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="954"/>
        <source>Настраиваю OBS…</source>
        <translation>Налаштовую OBS…</translation>
    </message>
    <message>
        <source>Файл сохранён: %1</source>
        <translation>Файл збережено: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::NetworkCameraControls</name>
    <message>
        <location filename="../model/network_controls.cpp" line="106"/>
        <source>Декодер · %1 бит</source>
        <translation>Декодер · %1 біт</translation>
    </message>
</context>
<context>
    <name>tavrilo::SRTMonitor</name>
    <message>
        <location filename="../model/network_monitor.cpp" line="52"/>
        <source>Выберите Blackmagic Camera.</source>
        <translation>Виберіть Blackmagic Camera.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="54"/>
        <source>Подключаю Blackmagic Camera…</source>
        <translation>Підключаю Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="56"/>
        <source>Ожидаю поток Blackmagic Camera…</source>
        <translation>Чекаю на потік Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="58"/>
        <source>SRT подключён. Ожидаю видеокадры…</source>
        <translation>SRT підключено. Чекаю на відеокадри…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="60"/>
        <source>Прямой эфир SRT</source>
        <translation>Прямий ефір SRT</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="62"/>
        <source>Возвращаю прежний профиль камеры…</source>
        <translation>Повертаю попередній профіль камери…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="64"/>
        <source>Ошибка SRT</source>
        <translation>Помилка SRT</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="149"/>
        <source>Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.</source>
        <translation>Шукаю Blackmagic Camera в локальній мережі. Відкрийте застосунок на iPhone і ввімкніть HTTP Server.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="155"/>
        <source>Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на iPhone, HTTP Server включён, а телефон и этот компьютер в одной сети.</source>
        <translation>Жодна Blackmagic Camera не відповіла. Перевірте, що застосунок відкрито на iPhone, HTTP Server увімкнено, а телефон і цей комп’ютер в одній мережі.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="310"/>
        <source>Соединение с камерой прервано.</source>
        <translation>З&apos;єднання з камерою перервано.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="323"/>
        <source>Не удалось открыть приёмник SRT: %1</source>
        <translation>Не вдалося відкрити приймач SRT: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="383"/>
        <source>Камера не предоставила управление разрешением: %1</source>
        <translation>Камера не надала керування роздільністю: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="502"/>
        <source>Не удалось вернуть прежний профиль камеры: %1</source>
        <translation>Не вдалося повернути попередній профіль камери: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::VideoMonitor</name>
    <message>
        <location filename="../model/video_monitor.cpp" line="100"/>
        <source>Не удалось воспроизвести видео. Проверьте файл и его кодек.</source>
        <translation>Не вдалося відтворити відео. Перевірте файл і його кодек.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="40"/>
        <source>Ответ камеры не читается как JSON: %1</source>
        <translation>Відповідь камери не читається як JSON: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="43"/>
        <source>В ответе камеры нет ожидаемого поля «%1».</source>
        <translation>У відповіді камери немає очікуваного поля «%1».</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="51"/>
        <source>Ответ камеры не является объектом JSON.</source>
        <translation>Відповідь камери не є об&apos;єктом JSON.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicControlError</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="82"/>
        <source>Камера сообщила статус «%1». Откройте настройки эфира на iPhone.</source>
        <translation>Камера повідомила статус «%1». Відкрийте налаштування ефіру на iPhone.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="84"/>
        <source>Blackmagic Camera ответила HTTP %1.</source>
        <translation>Blackmagic Camera відповіла HTTP %1.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="86"/>
        <source>Камера обнаружена, но её сетевой адрес недоступен.</source>
        <translation>Камеру виявлено, але її мережева адреса недоступна.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="88"/>
        <source>Нет доступа к локальной сети: разрешите Tavrilo связь с камерой в настройках брандмауэра.</source>
        <translation>Немає доступу до локальної мережі: дозвольте Tavrilo зв&apos;язок із камерою в налаштуваннях брандмауера.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="90"/>
        <source>На камере уже запущен эфир. Остановите его, чтобы открыть монитор.</source>
        <translation>На камері вже запущено ефір. Зупиніть його, щоб відкрити монітор.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="95"/>
        <source>Операция отменена.</source>
        <translation>Операцію скасовано.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicStreamControl</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="258"/>
        <source>Сертификат камеры не принят: он не тот, что она показала при подключении.</source>
        <translation>Сертифікат камери не прийнято: він не той, що вона показала під час підключення.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="261"/>
        <source>Камера не ответила за %1 с.</source>
        <translation>Камера не відповіла за %1 с.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="255"/>
        <source>Ответ камеры не читается как HTTP.</source>
        <translation>Відповідь камери не читається як HTTP.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="264"/>
        <source>Нет связи с камерой: %1</source>
        <translation>Немає зв&apos;язку з камерою: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="337"/>
        <source>Камера ответила не «true» и не «false».</source>
        <translation>Камера відповіла не «true» і не «false».</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="278"/>
        <source>Ответ камеры больше %1 МБ, так камера не отвечает: чтение прервано.</source>
        <translation>Відповідь камери більша за %1 МБ, камера так не відповідає: читання перервано.</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Could not create a temporary file for “%1”: %2.</source>
        <translation>Не вдалося створити тимчасовий файл для «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2.</source>
        <translation>Не вдалося створити теку «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash folder “%1”: %2.</source>
        <translation>Не вдалося створити теку Смітника «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash record “%1”: %2.</source>
        <translation>Не вдалося створити запис Смітника «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not write the Trash record “%1”: %2.</source>
        <translation>Не вдалося записати запис Смітника «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not move to the Trash “%1”: %2.</source>
        <translation>Не вдалося перемістити до Смітника «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create “%1”: %2.</source>
        <translation>Не вдалося створити «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>Не вдалося відкрити «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>Не вдалося прочитати «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2.</source>
        <translation>Не вдалося записати «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not replace “%1”: %2.</source>
        <translation>Не вдалося замінити «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not copy to a file without a name.</source>
        <translation>Не можна скопіювати у файл без назви.</translation>
    </message>
    <message>
        <source>Could not write a file without a name.</source>
        <translation>Не можна записати файл без назви.</translation>
    </message>
    <message>
        <source>Could not create a file without a name.</source>
        <translation>Не можна створити файл без назви.</translation>
    </message>
    <message>
        <source>Could not create a folder without a name.</source>
        <translation>Не можна створити теку без назви.</translation>
    </message>
    <message>
        <source>Could not move an item without a name to the Trash.</source>
        <translation>Не можна перемістити до Смітника об’єкт без назви.</translation>
    </message>
    <message>
        <source>Could not find the home folder for the Trash.</source>
        <translation>Не вдалося знайти домашню теку для Смітника.</translation>
    </message>
    <message>
        <source>Could not move “%1” to the Trash: it lies on another file system.</source>
        <translation>Не вдалося перемістити «%1» до Смітника: він лежить на іншій файловій системі.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 МіБ</translation>
    </message>
    <message>
        <source>“%1” is not a regular file and was not read.</source>
        <translation>«%1» — не звичайний файл, його не прочитано.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 and was not read.</source>
        <translation>«%1» більший за %2, його не прочитано.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text.</source>
        <translation>«%1» — не текст у UTF-8.</translation>
    </message>
    <message>
        <source>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</source>
        <translation>це 1D LUT: підтримуються лише 3D-таблиці (LUT_3D_SIZE)</translation>
    </message>
    <message>
        <source>no LUT_3D_SIZE: not a 3D .cube</source>
        <translation>немає LUT_3D_SIZE: це не 3D .cube</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE %1 needs %2 values, the file has %3</source>
        <translation>LUT_3D_SIZE %1 потребує %2 значень, у файлі %3</translation>
    </message>
    <message>
        <source>DOMAIN_MAX must be above DOMAIN_MIN</source>
        <translation>DOMAIN_MAX має бути більшим за DOMAIN_MIN</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE must be a whole number from 2 to 65</source>
        <translation>LUT_3D_SIZE має бути цілим числом від 2 до 65</translation>
    </message>
    <message>
        <source>DOMAIN_MIN needs three numbers</source>
        <translation>DOMAIN_MIN потребує трьох чисел</translation>
    </message>
    <message>
        <source>DOMAIN_MAX needs three numbers</source>
        <translation>DOMAIN_MAX потребує трьох чисел</translation>
    </message>
    <message>
        <source>expected three numbers</source>
        <translation>очікувалися три числа</translation>
    </message>
    <message>
        <source>values before LUT_3D_SIZE</source>
        <translation>значення до LUT_3D_SIZE</translation>
    </message>
    <message>
        <source>more values than LUT_3D_SIZE³</source>
        <translation>значень більше, ніж LUT_3D_SIZE³</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>рядок %1: %2</translation>
    </message>
    <message>
        <source>not valid JSON</source>
        <translation>це не JSON</translation>
    </message>
    <message>
        <source>a style file must be a JSON object</source>
        <translation>файл стилю має бути об’єктом JSON</translation>
    </message>
    <message>
        <source>not a style file: &quot;format&quot; must be &quot;quillet.style&quot;</source>
        <translation>це не файл стилю: «format» має бути «quillet.style»</translation>
    </message>
    <message>
        <source>written by a newer version (%1); unknown fields are kept but not used</source>
        <translation>записано новішою версією (%1): невідомі поля збережено, але не використано</translation>
    </message>
    <message>
        <source>source.type: unknown value &quot;%1&quot;, using &quot;manual&quot;</source>
        <translation>source.type: невідоме значення «%1», взято «manual»</translation>
    </message>
    <message>
        <source>params: missing, using default values</source>
        <translation>params: немає, взято типові значення</translation>
    </message>
    <message>
        <source>%1: expected an object, ignored</source>
        <translation>%1: очікувався об’єкт, пропущено</translation>
    </message>
    <message>
        <source>%1: expected true or false, ignored</source>
        <translation>%1: очікувалося true або false, пропущено</translation>
    </message>
    <message>
        <source>%1: expected text, ignored</source>
        <translation>%1: очікувався текст, пропущено</translation>
    </message>
    <message>
        <source>%1: expected a number, ignored</source>
        <translation>%1: очікувалося число, пропущено</translation>
    </message>
    <message>
        <source>%1: value is not a usable number, ignored</source>
        <translation>%1: число не придатне, пропущено</translation>
    </message>
    <message>
        <source>%1: expected [r, g, b], ignored</source>
        <translation>%1: очікувалося [r, g, b], пропущено</translation>
    </message>
    <message>
        <source>%1: out of range, clamped</source>
        <translation>%1: поза діапазоном, обмежено межею</translation>
    </message>
    <message>
        <source>%1: %2 is outside [%3, %4], set to %5</source>
        <translation>%1: %2 поза [%3, %4], встановлено %5</translation>
    </message>
    <message>
        <source>style has too many members (more than %1)</source>
        <translation>Стиль завеликий: у ньому понад %1 елементів</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million a picture may have</source>
        <translation>у картинці %1 × %2 пікселів, більше ніж %3 млн, допустимих для картинки</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</source>
        <translation>у картинці %1 × %2 пікселів, більше ніж %3 млн, допустимих для черезрядкового PNG</translation>
    </message>
    <message>
        <source>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</source>
        <translation>у PNG %1 МБ даних пікселів, більше ніж %2 МБ, що встигають розкодуватися</translation>
    </message>
    <message>
        <source>the PNG is wider or taller than %1 pixels</source>
        <translation>PNG ширший або вищий за %1 пікселів</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>картинка PNG пошкоджена або такого виду, що тут не читається (%1)</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or cut short (%1)</source>
        <translation>картинка PNG пошкоджена або обрізана (%1)</translation>
    </message>
    <message>
        <source>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</source>
        <translation>у JPEG %1-бітні відліки, читаються лише 8-бітні JPEG</translation>
    </message>
    <message>
        <source>the JPEG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>картинка JPEG пошкоджена або такого виду, що тут не читається (%1)</translation>
    </message>
    <message>
        <source>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</source>
        <translation>JPEG записано в кілька проходів, і для нього треба %1 МБ, більше допустимих %2 МБ</translation>
    </message>
    <message>
        <source>the picture has too many scans</source>
        <translation>у картинці забагато проходів</translation>
    </message>
    <message>
        <source>the JPEG picture is cut short</source>
        <translation>картинка JPEG обрізана</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>картинка завелика</translation>
    </message>
    <message>
        <source>the file is not a PNG or JPEG picture</source>
        <translation>файл — не картинка PNG чи JPEG</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>файл не читається</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файл порожній</translation>
    </message>
    <message>
        <source>the file is too large for a picture</source>
        <translation>файл завеликий для картинки</translation>
    </message>
    <message>
        <source>the picture breaks the reader&apos;s limits</source>
        <translation>картинка виходить за межі, які тут читаються</translation>
    </message>
    <message>
        <source>the picture does not decode</source>
        <translation>картинка не розкодовується</translation>
    </message>
    <message>
        <source>the JPEG&apos;s size is not the one its header was checked with</source>
        <translation>розмір JPEG не той, з яким перевірявся його заголовок</translation>
    </message>
    <message>
        <source>The LUT is larger than %1, more than the engine reads, and was not stored.</source>
        <translation>LUT більший за %1, стільки обробка не читає; його не збережено.</translation>
    </message>
    <message>
        <source>The texture extension “%1” cannot be part of a file name.</source>
        <translation>Розширення текстури «%1» не може бути частиною назви файлу.</translation>
    </message>
    <message>
        <source>Could not read the size of “%1”: %2.</source>
        <translation>Не вдалося дізнатися розмір «%1»: %2.</translation>
    </message>
    <message>
        <source>texture: the embedded picture is larger than 32 MiB and was left out</source>
        <translation>текстура: вбудоване зображення більше за 32 МіБ, його не взято</translation>
    </message>
    <message>
        <source>texture: the embedded picture is not valid base64 and was left out</source>
        <translation>текстура: вбудоване зображення — не коректний base64, його не взято</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture file name; the picture was left out</source>
        <translation>текстура: «%1» не годиться як назва файлу зображення, зображення не взято</translation>
    </message>
    <message>
        <source>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>текстура: вбудовані дані «%1» — не придатне зображення PNG чи JPEG (%2), їх не взято</translation>
    </message>
    <message>
        <source>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>текстура: файл «%1» — не придатне зображення PNG чи JPEG (%2), його не взято</translation>
    </message>
    <message>
        <source>texture: “%1” is not a regular file; the texture was left out</source>
        <translation>текстура: «%1» — не звичайний файл, текстуру не взято</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture or video file name; the texture was left out</source>
        <translation>текстура: «%1» не годиться як назва файлу зображення чи відео, текстуру не взято</translation>
    </message>
    <message>
        <source>texture: “%1” is neither embedded nor beside the style; the texture was left out</source>
        <translation>текстура: «%1» немає ні всередині стилю, ні поруч із ним, текстуру не взято</translation>
    </message>
    <message>
        <source>lut: the name “%1” is not a usable .cube file name; the LUT was left out</source>
        <translation>LUT: «%1» не годиться як назва файлу .cube, LUT не взято</translation>
    </message>
    <message>
        <source>lut: “%1” is neither embedded nor beside the style; the LUT was left out</source>
        <translation>LUT: «%1» немає ні всередині стилю, ні поруч із ним, LUT не взято</translation>
    </message>
    <message>
        <source>lut: %1; the LUT was left out</source>
        <translation>LUT: %1 LUT не взято.</translation>
    </message>
    <message>
        <source>lut: %1 The LUT was left out</source>
        <translation>LUT: %1 LUT не взято.</translation>
    </message>
    <message>
        <source>“%1” could not be read and is not overwritten.</source>
        <translation>«%1» не прочитано, його не перезаписано.</translation>
    </message>
    <message>
        <source>The makeup looks would take more than %1 MiB in “%2”.</source>
        <translation>Образи макіяжу зайняли б у «%2» понад %1 МіБ.</translation>
    </message>
    <message>
        <source>%1: longer than %2 bytes</source>
        <translation>%1: довше за %2 байтів</translation>
    </message>
    <message>
        <source>The written style would be larger than %1, more than the library reads, and was not written.</source>
        <translation>Записаний стиль був би більшим за %1, стільки бібліотека не читає; його не записано.</translation>
    </message>
    <message>
        <source>The name is longer than %1 bytes.</source>
        <translation>Назва довша за %1 байтів.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be read, so it is left as it is and the preferences are not saved. %2</source>
        <translation>файл «%1» не прочитано, тому його залишено як є, і налаштування не зберігаються. %2</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2); it was kept as “%3” and the preferences start empty.</source>
        <translation>файл «%1» не підійшов (%2): його відкладено як «%3», налаштування почато заново.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside (%3); preferences stay in memory and are not saved.</source>
        <translation>файл «%1» не підійшов (%2) і не відкладений (%3): налаштування лишаються в пам’яті й не зберігаються.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside; preferences stay in memory and are not saved.</source>
        <translation>файл «%1» не підійшов (%2) і не відкладений: налаштування лишаються в пам’яті й не зберігаються.</translation>
    </message>
    <message>
        <source>The preferences could not be saved in “%1”. %2</source>
        <translation>не вдалося записати їх у «%1». %2</translation>
    </message>
    <message>
        <source>A preference was not stored: its key is not UTF-8 text.</source>
        <translation>налаштування не збережено: його назва — не текст у UTF-8.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it is %2.</source>
        <translation>налаштування «%1» не збережено: його значення не годиться (%2).</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would be %2.</source>
        <translation>налаштування «%1» не збережено: файл налаштувань став би %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would hold %2.</source>
        <translation>налаштування «%1» не збережено: у файлі налаштувань стало б %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it would take the room kept for the application&apos;s own settings.</source>
        <translation>налаштування «%1» не збережено: воно зайняло б місце, залишене для власних налаштувань застосунку.</translation>
    </message>
    <message>
        <source>it leaves no room for the application&apos;s own settings</source>
        <translation>у ньому не лишається місця для власних налаштувань застосунку</translation>
    </message>
    <message>
        <source>written again it would be larger than %1 MiB</source>
        <translation>записаний заново, він був би більшим за %1 МіБ</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>він більший за %1 МіБ</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>вкладеність у ньому глибша за %1 рівнів</translation>
    </message>
    <message>
        <source>it holds more than %1 values</source>
        <translation>у ньому більше ніж %1 значень</translation>
    </message>
    <message>
        <source>it is not valid JSON</source>
        <translation>це не JSON</translation>
    </message>
    <message>
        <source>it does not hold a dictionary</source>
        <translation>у ньому немає словника</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>більшим за %1 МіБ</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>більше ніж %1 значень</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>у ньому %1</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>вкладеність глибша за %1 рівнів</translation>
    </message>
    <message>
        <source>an integer above the 64-bit signed range</source>
        <translation>ціле число понад 64-бітний діапазон зі знаком</translation>
    </message>
    <message>
        <source>a number that is not finite</source>
        <translation>нескінченне число</translation>
    </message>
    <message>
        <source>text that is not UTF-8</source>
        <translation>текст не в UTF-8</translation>
    </message>
    <message>
        <source>a dictionary key that is not UTF-8</source>
        <translation>ключ словника не в UTF-8</translation>
    </message>
    <message>
        <source>an empty (null) value</source>
        <translation>порожнє значення (null)</translation>
    </message>
    <message>
        <source>a value that failed to parse</source>
        <translation>значення, яке не вдалося розібрати</translation>
    </message>
    <message>
        <source>a value of unknown kind</source>
        <translation>значення невідомого виду</translation>
    </message>
    <message>
        <source>a data value that is not base64 text</source>
        <translation>дані не у вигляді тексту base64</translation>
    </message>
    <message>
        <source>a dictionary key “%1” with a lone &quot;$&quot;</source>
        <translation>ключ словника «%1» з одиночним «$»</translation>
    </message>
    <message>
        <source>the model takes %1 × %2 × %3 = %4 values, not %5</source>
        <translation>модель приймає %1 × %2 × %3 = %4 значень, а не %5</translation>
    </message>
    <message>
        <source>the model could not run: %1</source>
        <translation>модель не запустилася: %1</translation>
    </message>
    <message>
        <source>the model gave %1 outputs instead of %2</source>
        <translation>модель дала %1 виходів замість %2</translation>
    </message>
    <message>
        <source>output %1 is not a continuous float tensor</source>
        <translation>вихід %1 — не суцільний тензор float</translation>
    </message>
    <message>
        <source>model %1: %2</source>
        <translation>модель %1: %2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>файлу немає</translation>
    </message>
    <message>
        <source>not an ONNX model, or the file is truncated</source>
        <translation>не модель ONNX, або файл обрізано</translation>
    </message>
    <message>
        <source>it has %1 inputs; one picture is expected</source>
        <translation>у неї %1 входів, а потрібен один — зображення</translation>
    </message>
    <message>
        <source>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</source>
        <translation>її вхід %1 %2 — не одне зображення float сталого розміру [1, канали (від 1 до 4), висота, ширина]</translation>
    </message>
    <message>
        <source>it has no outputs</source>
        <translation>у неї немає виходів</translation>
    </message>
    <message>
        <source>OpenCV cannot load it: %1</source>
        <translation>OpenCV не може її завантажити: %1</translation>
    </message>
    <message>
        <source>OpenCV cannot load it</source>
        <translation>OpenCV не може її завантажити</translation>
    </message>
    <message>
        <source>output %1 has %2 values, but the file declares %3</source>
        <translation>вихід %1 має %2 значень, а у файлі оголошено %3</translation>
    </message>
    <message>
        <source>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</source>
        <translation>виходи детектора облич — не 512 і 384 якорі оцінок і рамок</translation>
    </message>
    <message>
        <source>the face detector does not take a square colour picture of 128 or 256 pixels</source>
        <translation>детектор облич не приймає квадратне кольорове зображення 128 або 256 пікселів</translation>
    </message>
    <message>
        <source>the iris model gave too few values</source>
        <translation>модель райдужки дала замало значень</translation>
    </message>
    <message>
        <source>the face-mesh model is needed</source>
        <translation>потрібна модель сітки обличчя</translation>
    </message>
    <message>
        <source>the face-mesh and iris models must take a square colour picture</source>
        <translation>моделі сітки обличчя та райдужки мають приймати квадратне кольорове зображення</translation>
    </message>
    <message>
        <source>the face-mesh model gave no points or no face score</source>
        <translation>модель сітки обличчя не дала точок або оцінки обличчя</translation>
    </message>
    <message>
        <source>the model %1 does not load</source>
        <translation>модель %1 не завантажується</translation>
    </message>
    <message>
        <source>the person segmentation network does not take an RGB picture</source>
        <translation>мережа сегментації людини не приймає RGB-зображення</translation>
    </message>
    <message>
        <source>unexpected output</source>
        <translation>неочікуваний вихід моделі</translation>
    </message>
    <message>
        <source>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</source>
        <translation>%1: модель сегментації людини приймає зображення %2 × %3 × %4, а не 256 × 256 × 3</translation>
    </message>
    <message>
        <source>the colour profile cannot be read</source>
        <translation>колірний профіль не читається</translation>
    </message>
    <message>
        <source>the colour profile is not an RGB profile</source>
        <translation>колірний профіль — не RGB</translation>
    </message>
    <message>
        <source>no sRGB profile</source>
        <translation>немає профілю sRGB</translation>
    </message>
    <message>
        <source>the colour profile gives no conversion to sRGB</source>
        <translation>колірний профіль не дає перетворення в sRGB</translation>
    </message>
    <message>
        <source>capture: %1 has no format %2</source>
        <translation>захоплення: у %1 немає формату %2</translation>
    </message>
    <message>
        <source>capture: %1 cannot run its format at %2 frames per second</source>
        <translation>захоплення: %1 не може знімати у своєму форматі %2 кадрів на секунду</translation>
    </message>
    <message>
        <source>capture: no frame handler is set</source>
        <translation>захоплення: кадрам нікуди йти</translation>
    </message>
    <message>
        <source>capture: %1 offers no format</source>
        <translation>захоплення: у %1 немає жодного формату</translation>
    </message>
    <message>
        <source>capture: the camera was disconnected</source>
        <translation>захоплення: камеру від’єднано</translation>
    </message>
    <message>
        <source>capture: no camera has the id &quot;%1&quot;</source>
        <translation>захоплення: немає камери з ідентифікатором «%1»</translation>
    </message>
    <message>
        <source>capture: no frame buffer: %1</source>
        <translation>захоплення: немає буфера для кадру: %1</translation>
    </message>
    <message>
        <source>capture: %1 does not offer that format</source>
        <translation>захоплення: у %1 немає такого формату</translation>
    </message>
    <message>
        <source>capture: %1 refused the format: %2</source>
        <translation>захоплення: %1 не приймає формат: %2</translation>
    </message>
    <message>
        <source>capture: %1 chose %2x%3 instead of %4x%5</source>
        <translation>захоплення: %1 вибрала %2x%3 замість %4x%5</translation>
    </message>
    <message>
        <source>capture: %1 has no stream buffers: %2</source>
        <translation>захоплення: у %1 немає буферів потоку: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not described: %2</source>
        <translation>захоплення: %1: буфер потоку не описано: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not mapped: %2</source>
        <translation>захоплення: %1: буфер потоку не відображено в пам’ять: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not queued: %2</source>
        <translation>захоплення: %1: буфер потоку не поставлено в чергу: %2</translation>
    </message>
    <message>
        <source>capture: %1 does not stream: %2</source>
        <translation>захоплення: %1 не передає кадри: %2</translation>
    </message>
    <message>
        <source>capture: the stream is not running</source>
        <translation>захоплення: потік не запущено</translation>
    </message>
    <message>
        <source>capture: waiting for a frame failed: %1</source>
        <translation>захоплення: чекання кадру не вдалося: %1</translation>
    </message>
    <message>
        <source>capture: no frame from the camera: %1</source>
        <translation>захоплення: немає кадру з камери: %1</translation>
    </message>
    <message>
        <source>capture: a stream buffer could not be queued again: %1</source>
        <translation>захоплення: буфер потоку не вдалося знову поставити в чергу: %1</translation>
    </message>
    <message>
        <source>capture: cannot open %1 (%2): %3</source>
        <translation>захоплення: не вдається відкрити %1 (%2): %3</translation>
    </message>
    <message>
        <source>camera file %1: %2</source>
        <translation>файл камери %1: %2</translation>
    </message>
    <message>
        <source>camera file %1: no video stream that can be decoded</source>
        <translation>файл камери %1: немає відеопотоку, який можна декодувати</translation>
    </message>
    <message>
        <source>camera file %1: out of memory</source>
        <translation>файл камери %1: бракує пам’яті</translation>
    </message>
    <message>
        <source>camera file %1: picture size %2x%3 is not usable</source>
        <translation>файл камери %1: розмір кадру %2x%3 не підходить</translation>
    </message>
    <message>
        <source>camera file %1: no picture could be decoded</source>
        <translation>файл камери %1: не вдалося декодувати жодного кадру</translation>
    </message>
    <message>
        <source>camera file %1: cannot start again: %2</source>
        <translation>файл камери %1: не вдається почати знову: %2</translation>
    </message>
    <message>
        <source>camera file %1 changed since it was listed</source>
        <translation>файл камери %1 змінився відтоді, як потрапив до списку</translation>
    </message>
    <message>
        <source>camera file: the stream is not running</source>
        <translation>файл камери: потік не запущено</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert %2</source>
        <translation>файл камери %1: не вдається перетворити %2</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert this pixel format</source>
        <translation>файл камери %1: не вдається перетворити цей формат пікселів</translation>
    </message>
    <message>
        <source>camera file %1: a frame could not be converted</source>
        <translation>файл камери %1: кадр не вдалося перетворити</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>невідома помилка</translation>
    </message>
    <message>
        <source>shader compilation failed: %1</source>
        <translation>шейдери не скомпілювалися: %1</translation>
    </message>
    <message>
        <source>kernel not found: %1</source>
        <translation>ядро не знайдено: %1</translation>
    </message>
    <message>
        <source>cannot create pipeline %1: %2</source>
        <translation>не вдається створити конвеєр %1: %2</translation>
    </message>
    <message>
        <source>cannot create the glow textures</source>
        <translation>не вдається створити текстури світіння</translation>
    </message>
    <message>
        <source>cannot create the depth-of-field textures</source>
        <translation>не вдається створити текстури глибини різкості</translation>
    </message>
    <message>
        <source>the device cannot hold the engine&apos;s fixed textures</source>
        <translation>пристрою бракує місця для сталих текстур обробки</translation>
    </message>
    <message>
        <source>the Vulkan validation layer is not installed</source>
        <translation>шар перевірки Vulkan не встановлено</translation>
    </message>
    <message>
        <source>%1 failed (VkResult %2)</source>
        <translation>виклик %1 не вдався (VkResult %2)</translation>
    </message>
    <message>
        <source>no Vulkan driver</source>
        <translation>немає драйвера Vulkan</translation>
    </message>
    <message>
        <source>cannot listen to the Vulkan validation layer</source>
        <translation>не вдається отримувати повідомлення шару перевірки Vulkan</translation>
    </message>
    <message>
        <source>no Vulkan device that can run the kernels</source>
        <translation>немає пристрою Vulkan, здатного виконувати ядра обробки</translation>
    </message>
    <message>
        <source>only a CPU-type Vulkan device (%1)</source>
        <translation>є лише пристрій Vulkan, що працює на процесорі (%1)</translation>
    </message>
    <message>
        <source>cannot create a sampler</source>
        <translation>не вдається створити семплер</translation>
    </message>
    <message>
        <source>cannot create a command pool</source>
        <translation>не вдається створити пул команд</translation>
    </message>
    <message>
        <source>cannot allocate device memory</source>
        <translation>не вдається виділити пам&apos;ять пристрою</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>перевірку зупинено</translation>
    </message>
    <message>
        <source>the device cannot hold the test frame</source>
        <translation>пристрою бракує місця для тестового кадру</translation>
    </message>
    <message>
        <source>the test frame failed: %1</source>
        <translation>тестовий кадр не оброблено: %1</translation>
    </message>
    <message>
        <source>the test frame cannot be read back</source>
        <translation>тестовий кадр не вдається зчитати з пристрою</translation>
    </message>
    <message>
        <source>no device or no pipeline</source>
        <translation>немає пристрою або конвеєра</translation>
    </message>
    <message>
        <source>the processor cannot grade the test frame</source>
        <translation>процесор не може обробити тестовий кадр</translation>
    </message>
    <message>
        <source>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</source>
        <translation>тестовий кадр розходиться з кадром процесора до %1 кодів у %2 з %3 каналів</translation>
    </message>
    <message>
        <source>this build has no Vulkan support</source>
        <translation>ця збірка не підтримує Vulkan</translation>
    </message>
    <message>
        <source>the graphics card cannot take the camera&apos;s planes</source>
        <translation>відеокарта не може прийняти площини кадру камери</translation>
    </message>
    <message>
        <source>the graphics card cannot make the frame&apos;s textures</source>
        <translation>відеокарта не може створити текстури кадру</translation>
    </message>
    <message>
        <source>the graphics card was lost: %1</source>
        <translation>відеокарту втрачено: %1</translation>
    </message>
    <message>
        <source>the graphics card failed a frame: %1</source>
        <translation>відеокарта не впоралася з кадром: %1</translation>
    </message>
</context>
</TS>
