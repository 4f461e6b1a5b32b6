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
    <name>AdaptStyleBanner</name>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="36"/>
        <source>Адаптировать настройки под вашу камеру и свет?</source>
        <translation>Einstellungen an Ihre Kamera und Ihr Licht anpassen?</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="42"/>
        <source>Нет</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="../gui/qml/AdaptStyleBanner.qml" line="47"/>
        <source>Адаптировать</source>
        <translation>Anpassen</translation>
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
    <name>AutoCorrectionBlock</name>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="30"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="73"/>
        <source>Отменить</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="77"/>
        <source>Вернуть значения, которые были до «Авто»</source>
        <translation>Werte von vor „Auto“ wiederherstellen</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="88"/>
        <source>Вернуть баланс белого</source>
        <translation>Weißabgleich zurück</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="90"/>
        <source>Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.</source>
        <translation>Nur „Temperatur“ und „Tönung“ wie vor „Auto“. Belichtung und Tonwerte bleiben.</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoCorrectionBlock.qml" line="99"/>
        <source>Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.</source>
        <translation>Korrigiert einmal Licht und Farbe des Bildes und bringt dann bis zu 5 Sekunden lang die Haut auf Norm. Die Werte erscheinen in den Reglern und lassen sich anpassen.</translation>
    </message>
</context>
<context>
    <name>AutoVariantsRow</name>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Оттенок</source>
        <translation>Tönung</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="19"/>
        <source>Температура</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="32"/>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <location filename="../gui/qml/AutoVariantsRow.qml" line="92"/>
        <source>Скрыть варианты</source>
        <translation>Varianten ausblenden</translation>
    </message>
</context>
<context>
    <name>BlackmagicCameraControls</name>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="21"/>
        <source>На iPhone откройте Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. В Network Access включите HTTP Server. Подключите iPhone к Wi-Fi той же локальной сети, что и этот компьютер, и оставьте приложение открытым.</source>
        <translation>Öffnen Sie auf dem iPhone Blackmagic Camera → Settings → Remote Camera Control → Remote Camera. Schalten Sie unter Network Access den HTTP Server ein. Verbinden Sie das iPhone mit dem WLAN desselben lokalen Netzwerks wie diesen Computer und lassen Sie die App geöffnet.</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="33"/>
        <source>Камера Blackmagic</source>
        <translation>Blackmagic-Kamera</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Отключить камеру</source>
        <translation>Kamera trennen</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="55"/>
        <source>Повторить подключение</source>
        <translation>Erneut verbinden</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="69"/>
        <source>Разрешение</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="79"/>
        <source>Частота</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <location filename="../gui/qml/BlackmagicCameraControls.qml" line="94"/>
        <source>Разрешение и частота появятся после подключения камеры.</source>
        <translation>Auflösung und Bildrate erscheinen, sobald die Kamera verbunden ist.</translation>
    </message>
</context>
<context>
    <name>BlackmagicDiscovery</name>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="305"/>
        <source>Служба Avahi не запущена: камеры в локальной сети не видны. Запустите avahi-daemon.</source>
        <translation>Der Avahi-Dienst läuft nicht: Kameras im lokalen Netzwerk sind nicht sichtbar. Starten Sie avahi-daemon.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_discovery.cpp" line="309"/>
        <source>Не удалось начать поиск камер в локальной сети.</source>
        <translation>Die Suche nach Kameras im lokalen Netzwerk konnte nicht starten.</translation>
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
        <source>4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами компьютер может не успевать.</source>
        <translation>4K hat 4-mal so viele Pixel wie 1080p. Mit allen Effekten kommt der Computer womöglich nicht mit.</translation>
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
    <name>CinemaConfirmation</name>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="14"/>
        <source>Кинорежим нагружает компьютер</source>
        <translation>Der Kinomodus belastet den Computer</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="32"/>
        <source>Обработка кадров и нейросети работают постоянно: процессор занят, компьютер греется, а ноутбук быстрее разряжает батарею и при перегреве может снизить частоту. Изображение не задерживается. Если компьютер перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.</source>
        <translation>Bildverarbeitung und neuronale Netze arbeiten ständig: Der Prozessor ist ausgelastet, der Computer wird warm, und ein Laptop leert den Akku schneller und kann bei Überhitzung den Takt senken. Das Bild wird nicht verzögert. Überhitzt der Computer, drosselt sich der Kinomodus selbst, bei starker Überhitzung schaltet er sich ab. Beim allerersten Einschalten brauchen die Modelle für Tiefe und Bewegungsunschärfe einige Sekunden.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="49"/>
        <source>Включить</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="58"/>
        <source>Включить и больше не спрашивать</source>
        <translation>Einschalten, nicht mehr fragen</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaConfirmation.qml" line="67"/>
        <source>Отмена</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CinemaSection</name>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="32"/>
        <source>Кинорежим</source>
        <translation>Kinomodus</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="53"/>
        <source>Включить снова</source>
        <translation>Wieder einschalten</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="62"/>
        <source>Шумоподавление</source>
        <translation>Rauschreduzierung</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="71"/>
        <source>выкл.</source>
        <translation>aus</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="93"/>
        <source>Пока ограничено значением %1: при большей силе кожа на движении может смазываться.</source>
        <translation>Vorerst auf %1 begrenzt: Bei höherer Stärke kann Haut in Bewegung verschmieren.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="101"/>
        <source>Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.</source>
        <translation>Entfernt Rauschen in den Tiefen und Farbflecken, ohne das Bild zu verzögern. Bewegung verschmiert nicht.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="114"/>
        <source>Глубина резкости и бокэ</source>
        <translation>Schärfentiefe und Bokeh</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="124"/>
        <source>Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.</source>
        <translation>Bokeh ist die schöne Hintergrundunschärfe eines lichtstarken Objektivs: Sie bleiben scharf, Lichtpunkte und Reflexe dahinter verschwimmen zu weichen Kreisen. Die Blende bestimmt seine Stärke.</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="140"/>
        <source>Диафрагма</source>
        <translation>Blende</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="183"/>
        <source>24 кадра</source>
        <translation>24 Bilder</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="201"/>
        <source>Затвор</source>
        <translation>Verschluss</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="244"/>
        <source>Кинорамки</source>
        <translation>Kinobalken</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="251"/>
        <source>Без рамок</source>
        <translation>Ohne Balken</translation>
    </message>
    <message>
        <location filename="../gui/qml/CinemaSection.qml" line="259"/>
        <source>Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.</source>
        <translation>Schwarze Balken oben und unten wie im Kino. Sichtbar im Fenster, in OBS und im gespeicherten Bild.</translation>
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
    <name>CompositionSection</name>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="17"/>
        <source>Композиция</source>
        <translation>Bildaufbau</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="28"/>
        <source>Выровнять и кадрировать</source>
        <translation>Ausrichten und zuschneiden</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="36"/>
        <source>Сбросить</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="46"/>
        <source>Авто: следить за лицом</source>
        <translation>Auto: Gesicht folgen</translation>
    </message>
    <message>
        <location filename="../gui/qml/CompositionSection.qml" line="56"/>
        <source>Ставит глаза ровно на верхнюю треть, с запасом над головой. Приближает до 1,5×, поэтому лучше работает с неподвижной камеры. Цвет не меняет.</source>
        <translation>Setzt die Augen genau auf das obere Drittel, mit Luft über dem Kopf. Zoomt bis 1,5× heran, funktioniert daher besser mit fester Kamera. Ändert die Farbe nicht.</translation>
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
    <name>Engine</name>
    <message>
        <location filename="../model/engine_texts.cpp" line="18"/>
        <source>Нет устройства для обработки кадров</source>
        <translation>Kein Gerät zur Bildverarbeitung</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="19"/>
        <source>Камера не найдена</source>
        <translation>Kamera nicht gefunden</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="20"/>
        <source>Кинорежим готовится…</source>
        <translation>Kinomodus wird vorbereitet…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="21"/>
        <source>ошибка</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="22"/>
        <source>Эта камера не снимает 24 кадра в секунду</source>
        <translation>Diese Kamera nimmt keine 24 Bilder pro Sekunde auf</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="23"/>
        <source>Размытие движения готовится…</source>
        <translation>Bewegungsunschärfe wird vorbereitet…</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="24"/>
        <source>Размытие движения недоступно на этом компьютере</source>
        <translation>Bewegungsunschärfe ist auf diesem Computer nicht verfügbar</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="25"/>
        <source>Не удалось выделить кадры для размытия движения</source>
        <translation>Bilder für die Bewegungsunschärfe konnten nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="26"/>
        <source>Некорректное имя входного LUT</source>
        <translation>Ungültiger Name der Eingangs-LUT</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="27"/>
        <source>Входной LUT не найден</source>
        <translation>Eingangs-LUT nicht gefunden</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="28"/>
        <source>Не удалось загрузить входной LUT</source>
        <translation>Eingangs-LUT konnte nicht geladen werden</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="29"/>
        <source>не указана</source>
        <translation>nicht angegeben</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="30"/>
        <source>PNG не записался</source>
        <translation>PNG wurde nicht geschrieben</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="31"/>
        <source>Модель точек лица не найдена в приложении</source>
        <translation>Das Modell der Gesichtspunkte fehlt in der Anwendung</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="32"/>
        <source>Модель сегментации не найдена в приложении</source>
        <translation>Das Segmentierungsmodell fehlt in der Anwendung</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="33"/>
        <source>Модель сегментации человека не найдена в приложении</source>
        <translation>Das Modell der Personensegmentierung fehlt in der Anwendung</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="34"/>
        <source>нет анализа кадра</source>
        <translation>keine Bildanalyse</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="36"/>
        <source>Видео не открылось: файла нет или в нём нет видео.</source>
        <translation>Video ließ sich nicht öffnen: Datei fehlt oder enthält kein Video.</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="38"/>
        <source>нет кадров с камеры</source>
        <translation>keine Bilder von der Kamera</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="39"/>
        <source>баланс белого не менял: мало нейтральных цветов</source>
        <translation>Weißabgleich unverändert: zu wenig neutrale Farben</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="41"/>
        <source>Картинка не открылась</source>
        <translation>Bild ließ sich nicht öffnen</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="42"/>
        <source>Нет кадров с камеры</source>
        <translation>Keine Bilder von der Kamera</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="43"/>
        <source>тонирование не найдено</source>
        <translation>keine Tonung gefunden</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="45"/>
        <source>красный</source>
        <translation>Rot</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="46"/>
        <source>оранжевый</source>
        <translation>Orange</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="47"/>
        <source>жёлтый</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="48"/>
        <source>зелёный</source>
        <translation>Grün</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="49"/>
        <source>бирюзовый</source>
        <translation>Türkis</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="50"/>
        <source>синий</source>
        <translation>Blau</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="51"/>
        <source>фиолетовый</source>
        <translation>Lila</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="52"/>
        <source>пурпурный</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="53"/>
        <source>Холоднее</source>
        <translation>Kühler</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="54"/>
        <source>Авто</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="55"/>
        <source>Теплее</source>
        <translation>Wärmer</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="56"/>
        <source>Зеленее</source>
        <translation>Mehr Grün</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="57"/>
        <source>Пурпурнее</source>
        <translation>Mehr Magenta</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="64"/>
        <source>%1×%2 · %3 · матрица %4 · кривая %5</source>
        <translation>%1×%2 · %3 · Matrix %4 · Kurve %5</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="65"/>
        <source>Глубина %1 мс · %2 раз в секунду</source>
        <translation>Tiefe %1 ms · %2-mal pro Sekunde</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="66"/>
        <source>Глубина недоступна: %1</source>
        <translation>Tiefe nicht verfügbar: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="67"/>
        <source>24 кадра без размытия: %1</source>
        <translation>24 Bilder ohne Unschärfe: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="68"/>
        <source>24 кадра · затвор %1° · размытие сила %2</source>
        <translation>24 Bilder · Verschluss %1° · Unschärfe Stärke %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="69"/>
        <source>LUT «%1» не читается: %2</source>
        <translation>LUT „%1“ ist nicht lesbar: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="70"/>
        <source>LUT «%1» не найден</source>
        <translation>LUT „%1“ nicht gefunden</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="71"/>
        <source>PipeWire недоступен: камера «%1» появится, когда он запустится</source>
        <translation>PipeWire ist nicht verfügbar: Die Kamera „%1“ erscheint, sobald es startet</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="72"/>
        <source>Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, «%1» не увидят</source>
        <translation>Kein v4l2loopback-Gerät: Programme, die nur V4L2-Kameras lesen, sehen „%1“ nicht</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="74"/>
        <source>Устройство %1 не открывается: %2</source>
        <translation>Gerät %1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="75"/>
        <source>Камера V4L2 «%1»: %2</source>
        <translation>V4L2-Kamera „%1“: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="76"/>
        <source>Устройство %1 не принимает кадры %2×%3 YUYV</source>
        <translation>Gerät %1 nimmt keine Bilder %2×%3 YUYV an</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="77"/>
        <source>Устройство %1 перестало принимать кадры: %2</source>
        <translation>Gerät %1 nimmt keine Bilder mehr an: %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="79"/>
        <source>PNG не записался: %1</source>
        <translation>PNG wurde nicht geschrieben: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="80"/>
        <source>тон: контраст %1, света %2, тени %3, чёрные %4</source>
        <translation>Ton: Kontrast %1, Lichter %2, Tiefen %3, Schwarz %4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="81"/>
        <source>насыщенность %1, плотность %2</source>
        <translation>Sättigung %1, Dichte %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="82"/>
        <source>тонирование: тени %1°/%2, света %3°/%4</source>
        <translation>Tonung: Tiefen %1°/%2, Lichter %3°/%4</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="85"/>
        <source>баланс белого %1 / %2 (оттенок — по коже)</source>
        <translation>Weißabgleich %1 / %2 (Tönung nach Haut)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="86"/>
        <source>баланс белого %1 / %2</source>
        <translation>Weißabgleich %1 / %2</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="87"/>
        <source>оттенок %1 по коже; температуру не менял: мало нейтральных цветов</source>
        <translation>Tönung %1 nach Haut; Temperatur unverändert: zu wenig neutrale Farben</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="88"/>
        <source>экспозиция %1 ст. (по лицу)</source>
        <translation>Belichtung %1 EV (nach Gesicht)</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="89"/>
        <source>экспозиция %1 ст.</source>
        <translation>Belichtung %1 EV</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="90"/>
        <source>света %1</source>
        <translation>Lichter %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="91"/>
        <source>тени %1</source>
        <translation>Tiefen %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="92"/>
        <source>контраст %1</source>
        <translation>Kontrast %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="103"/>
        <source>Авто: %1</source>
        <translation>Auto: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="104"/>
        <source>приглушены: %1</source>
        <translation>gedämpft: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="106"/>
        <source>HSL по референсу: %1</source>
        <translation>HSL nach Referenz: %1</translation>
    </message>
    <message>
        <location filename="../model/engine_texts.cpp" line="107"/>
        <source>приглушены (нет в референсе): %1</source>
        <translation>gedämpft (nicht in der Referenz): %1</translation>
    </message>
    <message>
        <source>NV12 · 8 бит</source>
        <translation>NV12 · 8 Bit</translation>
    </message>
    <message>
        <source>NV12 · 8 бит · полный диапазон</source>
        <translation>NV12 · 8 Bit · voller Bereich</translation>
    </message>
    <message>
        <source>P010 · 10 бит</source>
        <translation>P010 · 10 Bit</translation>
    </message>
    <message>
        <source>P010 · 10 бит · полный диапазон</source>
        <translation>P010 · 10 Bit · voller Bereich</translation>
    </message>
    <message>
        <source>действие не разрешено</source>
        <translation>Vorgang nicht erlaubt</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>schreibgeschütztes Dateisystem</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>kein Platz mehr auf dem Datenträger</translation>
    </message>
    <message>
        <source>недопустимый аргумент</source>
        <translation>ungültiges Argument</translation>
    </message>
    <message>
        <source>нельзя переместить на другой диск</source>
        <translation>kann nicht auf einen anderen Datenträger verschoben werden</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>zu viele offene Dateien</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>der Ordner ist nicht leer</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>слишком много символических ссылок подряд</source>
        <translation>zu viele symbolische Verknüpfungen hintereinander</translation>
    </message>
    <message>
        <source>устройство или файл заняты</source>
        <translation>Gerät oder Datei belegt</translation>
    </message>
    <message>
        <source>файл слишком большой</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>файл уже есть</source>
        <translation>die Datei existiert bereits</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>das ist ein Ordner</translation>
    </message>
    <message>
        <source>Картинка не открылась: %1</source>
        <translation>Bild ließ sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>файла нет или формат не подходит.</source>
        <translation>Datei fehlt oder Format passt nicht.</translation>
    </message>
</context>
<context>
    <name>FaceTab</name>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Закрыть проверку кожи</source>
        <translation>Hautprüfung schließen</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="58"/>
        <source>Проверить кожу</source>
        <translation>Haut prüfen</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="80"/>
        <source>Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.</source>
        <translation>Zeigt, ob die Haut ins Grüne oder Rote abdriftet, und wie Sie ihre Farbe zurückholen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="102"/>
        <source>Убрать акне</source>
        <translation>Akne entfernen</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="107"/>
        <source>Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.</source>
        <translation>Entfernt Pickel, Mitesser und überflüssige Rötungen der Haut. Poren bleiben, Lippen und Augen ändern sich nicht. Bei hoher Stärke können Sommersprossen und Bartstoppeln verschwinden, ein rotes Tattoo kann verblassen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="112"/>
        <source>Прыщи, тёмные точки и покраснения; поры остаются.</source>
        <translation>Pickel, Mitesser und Rötungen; Poren bleiben.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="125"/>
        <source>Защита кожи</source>
        <translation>Hautschutz</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="136"/>
        <source>Переход</source>
        <translation>Übergang</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="141"/>
        <source>Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.</source>
        <translation>Wie weich der Hautschutz in die Haare am Gesicht übergeht: 0 — harte Kante, mehr — der Stil wirkt auf den Haaren allmählich.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="147"/>
        <source>Показать маску кожи</source>
        <translation>Hautmaske zeigen</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="169"/>
        <source>Тон кожи</source>
        <translation>Hautton</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="176"/>
        <source>Подтон</source>
        <translation>Unterton</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="181"/>
        <source>Холоднее (розовее) или теплее (желтее) по линии кожи.</source>
        <translation>Kühler (rosiger) oder wärmer (gelber) entlang der Hauttonlinie.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="188"/>
        <source>Ровность</source>
        <translation>Ebenmaß</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="193"/>
        <source>Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.</source>
        <translation>Gleicht die Farbtöne des Gesichts einander an. Lippen und Augen behalten ihre eigenen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="199"/>
        <source>Мы сделали ваш тон кожи ровнее</source>
        <translation>Ihr Hautton ist jetzt ebenmäßiger</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="204"/>
        <source>От баланса</source>
        <translation>Abgleichschutz</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="209"/>
        <source>Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.</source>
        <translation>Wie stark die Haut Temperatur und Tönung des Bildes ignoriert: Bei starkem Farbstich wird sie nicht grau oder grün.</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="214"/>
        <source>Насыщенность</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <location filename="../gui/qml/FaceTab.qml" line="219"/>
        <source>То же, что насыщенность в зоне «Кожа».</source>
        <translation>Wie die Sättigung in der Zone „Haut“.</translation>
    </message>
</context>
<context>
    <name>FilePanels</name>
    <message>
        <source>Папка</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>FrameTab</name>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="36"/>
        <source>Видеомонитор</source>
        <translation>Videomonitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="60"/>
        <source>До / после</source>
        <translation>Vorher / Nachher</translation>
    </message>
    <message>
        <location filename="../gui/qml/FrameTab.qml" line="79"/>
        <source>Сохранить кадр</source>
        <translation>Bild speichern</translation>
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
        <translation>Haut prüfen</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="24"/>
        <source>Открыть проверку</source>
        <translation>Prüfung öffnen</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="27"/>
        <source>Сохранить стиль</source>
        <translation>Stil speichern</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="69"/>
        <source>Шаг %1 из %2</source>
        <translation>Schritt %1 von %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="90"/>
        <source>Понятно</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <location filename="../gui/qml/GuideBanner.qml" line="101"/>
        <source>Скрыть подсказки. Вернуть их можно в меню «Справка».</source>
        <translation>Tipps ausblenden. Über das Menü „Hilfe“ lassen sie sich wieder anzeigen.</translation>
    </message>
</context>
<context>
    <name>InputLogControls</name>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="21"/>
        <source>Проявка Log</source>
        <translation>Log-Entwicklung</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="28"/>
        <source>Профиль Log</source>
        <translation>Log-Profil</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="54"/>
        <source>Входной LUT</source>
        <translation>Eingangs-LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="59"/>
        <source>Без входного LUT</source>
        <translation>Ohne Eingangs-LUT</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="81"/>
        <source>Выход LUT</source>
        <translation>LUT-Ausgabe</translation>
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
        <translation>Offizielle Quelle</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="116"/>
        <source>Скачать пакет LUT</source>
        <translation>LUT-Paket laden</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="126"/>
        <source>Импорт входного LUT…</source>
        <translation>Eingangs-LUT importieren…</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>Импорт входного LUT</source>
        <translation>Eingangs-LUT importieren</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="128"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="138"/>
        <source>Использовать LUT стиля</source>
        <translation>LUT des Stils nutzen</translation>
    </message>
    <message>
        <location filename="../gui/qml/InputLogControls.qml" line="144"/>
        <source>Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».</source>
        <translation>Die Entwicklung wirkt vor der Farbkorrektur und wird getrennt vom Stil gespeichert. Wählen Sie dasselbe Log und denselben Farbraum wie die Quelle. Für fertiges Rec.709 nutzen Sie die Quelle „Blackmagic Camera — Rec.709“.</translation>
    </message>
</context>
<context>
    <name>LutSection</name>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="24"/>
        <source>Импорт LUT</source>
        <translation>LUT importieren</translation>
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
        <translation>LUT importieren…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="84"/>
        <location filename="../gui/qml/LutSection.qml" line="85"/>
        <source>Убрать LUT</source>
        <translation>LUT entfernen</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="94"/>
        <source>Этот LUT уже применяется на входе камеры.</source>
        <translation>Diese LUT wird bereits am Kameraeingang angewendet.</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="104"/>
        <source>Сила</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="129"/>
        <source>Экспортировать вид в LUT…</source>
        <translation>Farblook als LUT exportieren…</translation>
    </message>
    <message>
        <location filename="../gui/qml/LutSection.qml" line="132"/>
        <source>Сохраняет вид в файл .cube, который другая программа кладёт поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.</source>
        <translation>Speichert den Look als .cube-Datei, die ein anderes Programm über sein Bild legt. In die LUT geht nur die Farbe: Vignette, Leuchten, Korn, Haut und Make-up hängen von der Bildstelle und vom Gesicht ab und passen nicht in die Tabelle.</translation>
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
        <translation>Datei</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="96"/>
        <source>Видеомонитор</source>
        <translation>Videomonitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="104"/>
        <source>Настройки…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="109"/>
        <source>Выход</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="116"/>
        <source>Справка</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="120"/>
        <source>Показать подсказки</source>
        <translation>Tipps anzeigen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Main.qml" line="301"/>
        <source>Сохранить как стиль</source>
        <translation>Als Stil speichern</translation>
    </message>
</context>
<context>
    <name>MakeupLooksSection</name>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="28"/>
        <source>Естественный</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="30"/>
        <source>Дневной</source>
        <translation>Tag</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="32"/>
        <source>Вечерний</source>
        <translation>Abend</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="34"/>
        <source>Стрелки</source>
        <translation>Lidstriche</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="36"/>
        <source>Красные губы</source>
        <translation>Rote Lippen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="69"/>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="77"/>
        <source>Образы</source>
        <translation>Schminkstile</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="111"/>
        <source>Мои образы</source>
        <translation>Meine Looks</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="140"/>
        <source>Переименовать…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="148"/>
        <source>Удалить…</source>
        <translation>Löschen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="160"/>
        <source>Удалить образ</source>
        <translation>Look löschen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="174"/>
        <source>Сохранить как образ…</source>
        <translation>Als Look speichern…</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="184"/>
        <source>Отменить</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="186"/>
        <source>Вернуть значения, которые были до образа</source>
        <translation>Werte von vor dem Look wiederherstellen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="195"/>
        <source>Образ один раз записывает значения в ползунки ниже, дальше всё можно править.</source>
        <translation>Ein Look setzt einmalig die Regler unten, danach lässt sich alles anpassen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="216"/>
        <source>Сохранить как образ</source>
        <translation>Als Look speichern</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="226"/>
        <source>Переименовать образ</source>
        <translation>Look umbenennen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="236"/>
        <source>Удалить образ «%1»?</source>
        <translation>Look „%1“ löschen?</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="263"/>
        <source>Удалить</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupLooksSection.qml" line="274"/>
        <source>Отмена</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MakeupTab</name>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="54"/>
        <source>В этом разделе что-то включено</source>
        <translation>In diesem Bereich ist etwas aktiv</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="118"/>
        <source>Макияж</source>
        <translation>Make-up</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="122"/>
        <source>Макияж рисуется в сам кадр и попадает в OBS.</source>
        <translation>Das Make-up wird ins Bild selbst gezeichnet und landet in OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="145"/>
        <source>Губы</source>
        <translation>Lippen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="162"/>
        <source>Цвет</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="163"/>
        <source>Цвет губ</source>
        <translation>Lippenfarbe</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="169"/>
        <location filename="../gui/qml/MakeupTab.qml" line="270"/>
        <location filename="../gui/qml/MakeupTab.qml" line="304"/>
        <source>Сила</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="173"/>
        <source>Цвет ложится на оттенок губ, а блики и складки остаются.</source>
        <translation>Die Farbe legt sich auf den Lippenton, Glanzlichter und Fältchen bleiben.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="178"/>
        <source>Растушёвка</source>
        <translation>Verblenden</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="182"/>
        <source>Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.</source>
        <translation>Wie weich der Lippenrand ist: 0 — klare Kontur, mehr — die Farbe läuft zum Rand sanft aus.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="189"/>
        <source>Глаза</source>
        <translation>Augen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="206"/>
        <source>Подводка</source>
        <translation>Eyeliner</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="209"/>
        <source>Линия по корням ресниц; на глаз не заходит.</source>
        <translation>Linie am Wimpernkranz; geht nicht ins Auge.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="214"/>
        <source>Длина</source>
        <translation>Länge</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="218"/>
        <source>Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».</source>
        <translation>Der Eyeliner läuft über den Augenwinkel hinaus in eine feine Spitze aus. Er wird mit der Stärke des Eyeliners gezeichnet: Erhöhen Sie zuerst „Eyeliner“.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="223"/>
        <source>Подъём</source>
        <translation>Anstieg</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="228"/>
        <source>0 — кончик идёт по продолжению века, 100 — к концу брови.</source>
        <translation>0 — die Spitze verlängert die Lidlinie, 100 — zum Ende der Braue.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="233"/>
        <source>Ширина</source>
        <translation>Breite</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="238"/>
        <source>Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.</source>
        <translation>Dicke dort, wo der Lidstrich vom Lid abgeht; mit ihr wird auch der Eyeliner am äußeren Winkel dicker.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="243"/>
        <source>Ресницы</source>
        <translation>Wimpern</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="246"/>
        <source>Свои ресницы становятся гуще; кожа вокруг не темнеет.</source>
        <translation>Die eigenen Wimpern werden dichter; die Haut ringsum wird nicht dunkler.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="253"/>
        <source>Брови</source>
        <translation>Brauen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="273"/>
        <source>Брови гуще; кожа вокруг не темнеет.</source>
        <translation>Dichtere Brauen; die Haut ringsum wird nicht dunkler.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="280"/>
        <source>Лицо</source>
        <translation>Gesicht</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="297"/>
        <source>Румяна</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="298"/>
        <source>Цвет румян</source>
        <translation>Rougefarbe</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="307"/>
        <source>Лёгкий цвет на скулах.</source>
        <translation>Etwas Farbe auf den Wangenknochen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="312"/>
        <source>Контуринг</source>
        <translation>Contouring</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="315"/>
        <source>Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.</source>
        <translation>Weiche Schatten unter den Wangenknochen, am Kiefer, an den Schläfen und seitlich der Nase: Das Gesicht wirkt schmaler, der Hintergrund bleibt gleich.</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="333"/>
        <source>Показать точки лица</source>
        <translation>Gesichtspunkte zeigen</translation>
    </message>
    <message>
        <location filename="../gui/qml/MakeupTab.qml" line="335"/>
        <source>Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.</source>
        <translation>Punkte, an denen das Make-up sitzt: So sehen Sie, ob sie bei Bewegung am Gesicht bleiben. Nur im Fenster.</translation>
    </message>
    <message>
        <source>Стрелка</source>
        <translation>Lidstrich</translation>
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
    <name>NetworkCameraPicker</name>
    <message>
        <location filename="../gui/qml/NetworkCameraPicker.qml" line="16"/>
        <source>Выберите камеру</source>
        <translation>Kamera wählen</translation>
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
    <name>ReferenceSection</name>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Выберите картинку, стиль которой нужно перенести</source>
        <translation>Bild wählen, dessen Stil übertragen werden soll</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="18"/>
        <source>Картинки (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="35"/>
        <location filename="../gui/qml/ReferenceSection.qml" line="48"/>
        <source>Стиль с картинки…</source>
        <translation>Stil aus Bild…</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="57"/>
        <source>Отменить</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location filename="../gui/qml/ReferenceSection.qml" line="85"/>
        <source>Сила</source>
        <translation>Stärke</translation>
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
        <location filename="../gui/qml/Sidebar.qml" line="214"/>
        <source>Переименовать стиль</source>
        <translation>Stil umbenennen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="224"/>
        <source>Удалить стиль «%1»?</source>
        <translation>Stil „%1“ löschen?</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="244"/>
        <source>Файл стиля переместится в Корзину, оттуда его можно вернуть.</source>
        <translation>Die Stildatei wandert in den Papierkorb und lässt sich von dort wiederherstellen.</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="261"/>
        <source>Удалить</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../gui/qml/Sidebar.qml" line="273"/>
        <source>Отмена</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Скрыть сообщение</source>
        <translation>Meldung ausblenden</translation>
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
    <name>SkinCheckCard</name>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="20"/>
        <source>Оттенок кожи: в норме</source>
        <translation>Hautfarbton: normal</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в жёлтый и зелёный</source>
        <translation>ins Gelbe und Grüne</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="21"/>
        <source>в пурпурный и красный</source>
        <translation>ins Magenta und Rote</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="23"/>
        <source>Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)</source>
        <translation>Hautfarbton: weicht %1 ab, um %2° (im Vektorskop %3°)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>как снято</source>
        <translation>wie aufgenommen</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="28"/>
        <source>%1% к снятому</source>
        <translation>%1% zur Aufnahme</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="30"/>
        <source>Насыщенность кожи: %1</source>
        <translation>Hautsättigung: %1</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»</source>
        <translation>Haut satter als aufgenommen: „Temperatur“ und „Sättigung“ prüfen</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="31"/>
        <source>кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»</source>
        <translation>Haut blasser als aufgenommen: „Sättigung“ und „Dichte“ prüfen</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="32"/>
        <source>Насыщенность кожи: %1 — %2</source>
        <translation>Hautsättigung: %1 — %2</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к пурпурному</source>
        <translation>Mehr zu Magenta</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="37"/>
        <source>Ближе к зелёному</source>
        <translation>Mehr zu Grün</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Исправит цвет кожи</source>
        <translation>Korrigiert die Hautfarbe</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="41"/>
        <source>Шаг к норме</source>
        <translation>Schritt zur Norm</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок кожи (зона «Кожа»)</source>
        <translation>Tönung (Zone „Haut“)</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="42"/>
        <source>Оттенок</source>
        <translation>Tönung</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="97"/>
        <source>Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.</source>
        <translation>Grüne Haut ist normal, gelbe hat einen deutlichen Stich, rote einen starken Stich oder ist überbelichtet. Nur hier sichtbar, nicht in OBS.</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="108"/>
        <source>Вектороскоп</source>
        <translation>Vektorskop</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="126"/>
        <source>Увеличить середину: цвета веб-камеры обычно неяркие</source>
        <translation>Mitte vergrößern: Webcam-Farben sind meist blass</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="134"/>
        <source>Лицо не найдено</source>
        <translation>Kein Gesicht gefunden</translation>
    </message>
    <message>
        <location filename="../gui/qml/SkinCheckCard.qml" line="155"/>
        <source>Пересвет на лице: %1%</source>
        <translation>Überbelichtung im Gesicht: %1%</translation>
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
    <name>StandardStyle</name>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Стандартный</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="32"/>
        <source>Кино 303</source>
        <translation>Kino 303</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино 303+макияж</source>
        <translation>Kino 303+Make-up</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="33"/>
        <source>Кино Мягкий</source>
        <translation>Kino Weich</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="34"/>
        <source>Белая кожа</source>
        <translation>Helle Haut</translation>
    </message>
</context>
<context>
    <name>StyleLibrary</name>
    <message>
        <source>Без названия</source>
        <translation>Ohne Titel</translation>
    </message>
    <message>
        <source>Файл не является стилем</source>
        <translation>Die Datei ist kein Stil</translation>
    </message>
    <message>
        <source>Это не 3D LUT в формате .cube: %1</source>
        <translation>Das ist keine 3D-LUT im .cube-Format: %1</translation>
    </message>
</context>
<context>
    <name>StylesTab</name>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <source>Импорт стиля</source>
        <translation>Stil importieren</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="86"/>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Стили (*.json)</source>
        <translation>Stile (*.json)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="92"/>
        <source>Экспорт стиля</source>
        <translation>Stil exportieren</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>Экспорт в LUT</source>
        <translation>Als LUT exportieren</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="101"/>
        <source>LUT (*.cube)</source>
        <translation>LUT (*.cube)</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="113"/>
        <source>Стили</source>
        <translation>Stile</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="127"/>
        <source>Импорт…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="140"/>
        <source>Только избранное</source>
        <translation>Nur Favoriten</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="153"/>
        <source>В избранном пока ничего нет: отметьте стиль звёздочкой.</source>
        <translation>Noch keine Favoriten: Markieren Sie einen Stil mit dem Stern.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="163"/>
        <source>Выключить стиль</source>
        <translation>Stil ausschalten</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="166"/>
        <source>Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.</source>
        <translation>Stellt die Werte von vor dem Stil wieder her, samt Make-up, Bokeh und Textur. Änderungen nach dem Stil gehen verloren.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="174"/>
        <location filename="../gui/qml/StylesTab.qml" line="321"/>
        <source>Избранное</source>
        <translation>Favoriten</translation>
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
        <translation>Meine Stile</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="241"/>
        <source>Нажмите ещё раз, чтобы выключить стиль</source>
        <translation>Erneut klicken, um den Stil auszuschalten</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="350"/>
        <source>Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».</source>
        <translation>Noch keine eigenen Stile: Stellen Sie das Bild ein und klicken Sie auf „Stil speichern…“.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="369"/>
        <source>Сохранить стиль…</source>
        <translation>Stil speichern…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="372"/>
        <source>Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.</source>
        <translation>Ein Stil speichert Farbe, Zonen und Hautschutz, Make-up, Bokeh, Rauschreduzierung und Textur. Belichtung und Weißabgleich bleiben Einstellungen der Kamera.</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="382"/>
        <source>Сбросить стиль</source>
        <translation>Stil zurücksetzen</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="420"/>
        <source>Переименовать…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="431"/>
        <source>Экспортировать…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="437"/>
        <source>Экспортировать в LUT…</source>
        <translation>Als LUT exportieren…</translation>
    </message>
    <message>
        <location filename="../gui/qml/StylesTab.qml" line="448"/>
        <source>Удалить…</source>
        <translation>Löschen…</translation>
    </message>
</context>
<context>
    <name>TextureSection</name>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>Убрать из избранного</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="94"/>
        <source>В избранное</source>
        <translation>Zu Favoriten</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="110"/>
        <source>%1 — файл не найден</source>
        <translation>%1 — Datei nicht gefunden</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="113"/>
        <source>Нажмите ещё раз, чтобы выключить текстуру</source>
        <translation>Erneut klicken, um die Textur auszuschalten</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="125"/>
        <source>Убрать из списка. Сам файл останется на месте.</source>
        <translation>Aus der Liste entfernen. Die Datei selbst bleibt erhalten.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="146"/>
        <source>Текстуры</source>
        <translation>Texturen</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="154"/>
        <source>Только избранное</source>
        <translation>Nur Favoriten</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="164"/>
        <source>Стандартные</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="179"/>
        <source>Без текстуры</source>
        <translation>Ohne Textur</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="193"/>
        <source>Мои текстуры</source>
        <translation>Meine Texturen</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="218"/>
        <source>В избранном пока ничего нет: отметьте текстуру звёздочкой.</source>
        <translation>Noch keine Favoriten: Markieren Sie eine Textur mit dem Stern.</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="228"/>
        <source>Сейчас включена своя текстура стиля</source>
        <translation>Gerade ist die eigene Textur des Stils aktiv</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="241"/>
        <source>Добавить файл…</source>
        <translation>Datei hinzufügen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="243"/>
        <source>Выберите картинку или видео для наложения</source>
        <translation>Bild oder Video zum Überlagern wählen</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="270"/>
        <source>Наложение</source>
        <translation>Mischmodus</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="288"/>
        <source>Интенсивность</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="291"/>
        <source>Масштаб</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="345"/>
        <source>Зациклить видео</source>
        <translation>Video wiederholen</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="356"/>
        <source>Запустить с начала</source>
        <translation>Von vorn starten</translation>
    </message>
    <message>
        <location filename="../gui/qml/TextureSection.qml" line="364"/>
        <source>Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.</source>
        <translation>Ein eigenes Bild oder Video liegt wie Film über dem Kamerabild: Wählen Sie eine Datei oder ziehen Sie sie ins Fenster. Das Korn des Werkzeugs „Korn“ liegt über der Textur.</translation>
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
    <name>VideoFileSide</name>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Открыть видео</source>
        <translation>Video öffnen</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="16"/>
        <source>Видео (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</source>
        <translation>Videos (*.mp4 *.m4v *.mov *.mkv *.webm *.avi *.mts *.m2ts *.ts *.mpg *.mpeg *.mxf)</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="43"/>
        <source>Открыть видео…</source>
        <translation>Video öffnen…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="52"/>
        <source>Открываю видео…</source>
        <translation>Öffne Video…</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoFileSide.qml" line="114"/>
        <source>Перетащите сюда видеофайл</source>
        <translation>Videodatei hierher ziehen</translation>
    </message>
</context>
<context>
    <name>VideoMonitorFormat</name>
    <message>
        <source>%1 бит</source>
        <translation>%1 Bit</translation>
    </message>
</context>
<context>
    <name>VideoMonitorWindow</name>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="16"/>
        <source>Видеомонитор</source>
        <translation>Videomonitor</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="53"/>
        <source>Источник видео</source>
        <translation>Videoquelle</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="60"/>
        <source>Blackmagic Camera · SRT</source>
        <translation>Blackmagic Camera · SRT</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="68"/>
        <source>Видеофайл</source>
        <translation>Videodatei</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="107"/>
        <source>Blackmagic Camera</source>
        <translation>Blackmagic Camera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="113"/>
        <source>Камера Blackmagic</source>
        <translation>Blackmagic-Kamera</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Отключить камеру</source>
        <translation>Kamera trennen</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="129"/>
        <source>Повторить подключение</source>
        <translation>Erneut verbinden</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoMonitorWindow.qml" line="177"/>
        <source>Прямой эфир SRT</source>
        <translation>SRT-Livestream</translation>
    </message>
</context>
<context>
    <name>VideoPlaybackView</name>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="58"/>
        <source>Кадр назад</source>
        <translation>Bild zurück</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="64"/>
        <source>Воспроизвести</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="70"/>
        <source>Кадр вперёд</source>
        <translation>Bild vor</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="85"/>
        <source>Позиция</source>
        <translation>Position</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Выйти из полноэкранного режима</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message>
        <location filename="../gui/qml/VideoPlaybackView.qml" line="102"/>
        <source>Во весь экран</source>
        <translation>Vollbild</translation>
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
    <name>tavrilo</name>
    <message>
        <location filename="../model/network_input_log.cpp" line="44"/>
        <source>Свой LUT</source>
        <translation>Eigene LUT</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="68"/>
        <source>Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.</source>
        <translation>Wählen Sie eine 3D-LUT von Log Ihrer Kamera nach Rec.709 und geben Sie ihr Ausgabe-Gamma an.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="70"/>
        <source>На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может потребоваться вход. LUT для Apple Log 2 сюда не подходит.</source>
        <translation>Laden Sie bei Apple Developer das Apple Log Profile und importieren Sie die LUT Apple Log → Rec.709. Eventuell ist eine Anmeldung nötig. Die LUT für Apple Log 2 passt hier nicht.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="74"/>
        <source>На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не Apple Log.</source>
        <translation>Laden Sie bei Apple Developer das Apple Log 2 Profile und importieren Sie die LUT Apple Log 2 → Rec.709 mit passendem Eingangsfarbraum. Eventuell ist eine Anmeldung nötig. Das ist ein eigenes Profil, nicht Apple Log.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="79"/>
        <source>На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. Файл Log to Linear 1DLUT не подходит.</source>
        <translation>Wählen Sie bei Samsung Developer Samsung Log to Rec709 3DLUT_v1.0.cube. Eventuell ist eine Anmeldung nötig. Die Datei Log to Linear 1DLUT passt nicht.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="83"/>
        <source>Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl выводит ACES AP0 и для этой проявки не подходит.</source>
        <translation>Entpacken Sie das offizielle Xiaomi-Paket und wählen Sie Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl gibt ACES AP0 aus und passt nicht zu dieser Entwicklung.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="87"/>
        <source>Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из официального пакета.</source>
        <translation>Für 8-Bit-Log V2 in Filmic Pro 6.16.2 und neuer unter iOS und Android: FiLMiC_deLog_V2b.cube aus dem offiziellen Paket.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="91"/>
        <source>Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального пакета.</source>
        <translation>Für Log V2 in Filmic Pro 6.16.1 und älter unter iOS: FiLMiC_deLog_V2_legacy.cube aus dem offiziellen Paket.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="95"/>
        <source>Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для Android.</source>
        <translation>Für 10-Bit-Log V3 unter iOS: FiLMiC_deLog_V3.cube. Das offizielle Paket enthält kein deLOG V3 für Android.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="99"/>
        <source>Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют творческий вид.</source>
        <translation>Für ProRes Log V3+ unter iOS: FiLMiC_deLogV3Plus_Neutral.cube. Die Varianten Muted und Vibrant fügen einen kreativen Look hinzu.</translation>
    </message>
    <message>
        <location filename="../model/network_input_log.cpp" line="131"/>
        <source>Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой LUT».</source>
        <translation>Wählen Sie für dieses Profil die Datei %1 aus dem offiziellen Paket. Für eine andere LUT wählen Sie „Eigene LUT“.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="32"/>
        <source>Не удалось подключить Blackmagic Camera: %1</source>
        <translation>Blackmagic Camera ließ sich nicht verbinden: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="38"/>
        <source>Камера подключилась, но присылает не видеопоток MPEG-TS.</source>
        <translation>Die Kamera ist verbunden, sendet aber keinen MPEG-TS-Videostream.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="40"/>
        <source>Камера подключилась, но в её потоке нет видео H.264 или HEVC.</source>
        <translation>Die Kamera ist verbunden, aber ihr Stream enthält kein H.264- oder HEVC-Video.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="42"/>
        <source>Камера подключилась, но её видео не удаётся декодировать.</source>
        <translation>Die Kamera ist verbunden, aber ihr Video lässt sich nicht dekodieren.</translation>
    </message>
</context>
<context>
    <name>tavrilo::AppModel</name>
    <message>
        <location filename="../model/app_model.cpp" line="237"/>
        <source>Не удалось запустить обработку: %1</source>
        <translation>Verarbeitung konnte nicht starten: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="244"/>
        <source>Нет доступа к камере: у пользователя нет прав на устройства /dev/video*. Добавьте его в группу «video» и войдите в систему заново.</source>
        <translation>Kein Zugriff auf die Kamera: Der Benutzer hat keine Rechte für die Geräte /dev/video*. Fügen Sie ihn der Gruppe „video“ hinzu und melden Sie sich neu an.</translation>
    </message>
    <message>
        <source>Проблема с настройками: %1</source>
        <translation>Problem mit den Einstellungen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="373"/>
        <source>Настройки не сохраняются: %1</source>
        <translation>Einstellungen werden nicht gespeichert: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="398"/>
        <source>Ожидание кадров…</source>
        <translation>Warte auf Bilder…</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · GPU %3 мс · пропущено %4 · %5</source>
        <translation>%1 · %2 fps · GPU %3 ms · %4 ausgelassen · %5</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4 · готовятся ядра для %5</source>
        <translation>%1 · %2 fps · CPU %3 ms · %4 ausgelassen · Kernel für %5 werden vorbereitet</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1 · %2 к/с · процессор %3 мс · пропущено %4</source>
        <translation>%1 · %2 fps · CPU %3 ms · %4 ausgelassen</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: видеокарта %1 мс на кадр, кадр не задерживается</source>
        <translation>Last: Grafik %1 ms pro Bild, kein Bild wird aufgehalten</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="420"/>
        <source>Нагрузка: процессор %1 мс на кадр, кадр не задерживается</source>
        <translation>Last: Prozessor %1 ms pro Bild, kein Bild wird aufgehalten</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="426"/>
        <source>Кинорежим выключен: компьютер сильно перегрет. Включите снова, когда он остынет.</source>
        <translation>Kinomodus ist aus: Der Computer ist stark überhitzt. Schalten Sie ihn wieder ein, wenn er abgekühlt ist.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="428"/>
        <source>Кинорежим ослаблен: компьютер перегрет.</source>
        <translation>Kinomodus ist gedrosselt: Der Computer ist überhitzt.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="430"/>
        <source>Включён режим энергосбережения: кинорежим быстро расходует батарею, лучше выключить его.</source>
        <translation>Stromsparmodus ist an: Der Kinomodus leert den Akku schnell, besser ausschalten.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="433"/>
        <source>Видеокарта не используется (%1): кадры считает процессор.</source>
        <translation>Die Grafikkarte wird nicht verwendet (%1): Der Prozessor berechnet die Bilder.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>%1=«%2» не называет устройство (auto, cpu или vulkan): выбрано auto.</source>
        <translation>%1=„%2“ nennt kein Gerät (auto, cpu oder vulkan): auto wird verwendet.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>TAVRILO_VULKAN_VALIDATION=«%1» — не значение переключателя (1, true, 0 или false): проверка Vulkan выключена.</source>
        <translation>TAVRILO_VULKAN_VALIDATION=„%1“ ist kein Schalterwert (1, true, 0 oder false): Die Vulkan-Prüfung ist aus.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="404"/>
        <source>Проверка Vulkan не включена: слой проверки не установлен (пакет vulkan-validationlayers).</source>
        <translation>Die Vulkan-Prüfung ist nicht an: Die Prüfschicht ist nicht installiert (Paket vulkan-validationlayers).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Видеокарта не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Die Grafik kommt nicht mit: %1 ms pro Bild bei %2 fps. Verringern Sie Auflösung oder Bildrate oder schalten Sie einige Effekte ab.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="438"/>
        <source>Процессор не успевает: %1 мс на кадр при %2 к/с. Уменьшите разрешение или частоту либо отключите часть эффектов.</source>
        <translation>Der Prozessor kommt nicht mit: %1 ms pro Bild bei %2 fps. Verringern Sie Auflösung oder Bildrate oder schalten Sie einige Effekte ab.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="600"/>
        <source>тени</source>
        <translation>Tiefen</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="601"/>
        <source>света</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="608"/>
        <source>%1 цв.</source>
        <translation>%1 Farb.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="689"/>
        <source>Камеры не найдены.</source>
        <translation>Keine Kameras gefunden.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="774"/>
        <source>Камера остановилась: %1</source>
        <translation>Die Kamera hat angehalten: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="775"/>
        <source>Камера не запустилась: %1</source>
        <translation>Die Kamera ist nicht gestartet: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="90"/>
        <source>Смотрю на лицо…</source>
        <translation>Suche das Gesicht…</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="92"/>
        <source>Лицо не найдено: сядьте в кадр и нажмите ещё раз.</source>
        <translation>Kein Gesicht gefunden: Setzen Sie sich ins Bild und klicken Sie erneut.</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="94"/>
        <source>Поворот %1°, приближение %2×</source>
        <translation>Drehung %1°, Zoom %2×</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="116"/>
        <source>Кадр сохранён: %1-*.png</source>
        <translation>Bild gespeichert: %1-*.png</translation>
    </message>
    <message>
        <location filename="../model/app_model_frame.cpp" line="119"/>
        <source>Кадр не сохранён: %1</source>
        <translation>Bild nicht gespeichert: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_makeup.cpp" line="102"/>
        <source>Образ не сохранён: %1</source>
        <translation>Look nicht gespeichert: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="119"/>
        <source>LUT не установлен. Скачайте его из официального источника и импортируйте .cube.</source>
        <translation>Keine LUT installiert. Laden Sie sie von der offiziellen Quelle und importieren Sie die .cube-Datei.</translation>
    </message>
    <message>
        <location filename="../model/app_model_network.cpp" line="170"/>
        <location filename="../model/app_model_network.cpp" line="175"/>
        <location filename="../model/app_model_styles.cpp" line="451"/>
        <location filename="../model/app_model_styles.cpp" line="456"/>
        <source>LUT не импортирован: %1</source>
        <translation>LUT nicht importiert: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="99"/>
        <source>%1 · анализ %2 мс</source>
        <translation>%1 · Analyse %2 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо найдено</source>
        <translation>Gesicht gefunden</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="100"/>
        <source>Лицо не найдено</source>
        <translation>Kein Gesicht gefunden</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="103"/>
        <source> · сегментация: </source>
        <translation> · Segmentierung: </translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="95"/>
        <source> · карта кожи — по силуэту человека</source>
        <translation> · Hautkarte aus der Silhouette der Person</translation>
    </message>
    <message>
        <location filename="../model/app_model_skin.cpp" line="105"/>
        <source> · сегментация %1 мс</source>
        <translation> · Segmentierung %1 ms</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="176"/>
        <source>Стиль не открылся: %1</source>
        <translation>Stil ließ sich nicht öffnen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="239"/>
        <source>Файл текстуры этого стиля не найден.</source>
        <translation>Die Texturdatei dieses Stils wurde nicht gefunden.</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="313"/>
        <location filename="../model/app_model_styles.cpp" line="321"/>
        <source>Стиль не сохранён: %1</source>
        <translation>Stil nicht gespeichert: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="340"/>
        <source>Не удалось переименовать: %1</source>
        <translation>Umbenennen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="367"/>
        <source>Не удалось удалить: %1</source>
        <translation>Löschen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="383"/>
        <source>Не удалось импортировать: %1</source>
        <translation>Import fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="394"/>
        <source>Стиль импортирован, но часть его не взята: %1</source>
        <translation>Stil importiert, aber nicht vollständig übernommen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_styles.cpp" line="402"/>
        <location filename="../model/app_model_styles.cpp" line="486"/>
        <source>Не удалось экспортировать: %1</source>
        <translation>Export fehlgeschlagen: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="39"/>
        <source>Без текстуры</source>
        <translation>Ohne Textur</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="41"/>
        <source>Плёночное зерно</source>
        <translation>Filmkorn</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="43"/>
        <source>Пыль</source>
        <translation>Staub</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="45"/>
        <source>Царапины</source>
        <translation>Kratzer</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="47"/>
        <source>Засветка плёнки</source>
        <translation>Lichteinfall</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="49"/>
        <source>Свой файл</source>
        <translation>Eigene Datei</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="51"/>
        <source>2K зерно</source>
        <translation>2K-Korn</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="53"/>
        <source>Лёгкая пыль · KESTAN</source>
        <translation>Leichter Staub · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="55"/>
        <source>Плёночные царапины · KESTAN</source>
        <translation>Filmkratzer · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="57"/>
        <source>Волоски и пыль · KESTAN</source>
        <translation>Härchen und Staub · KESTAN</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Экран</source>
        <translation>Negativ multiplizieren</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Перекрытие</source>
        <translation>Ineinanderkopieren</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Мягкий свет</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Умножение</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="63"/>
        <source>Добавление</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="172"/>
        <location filename="../model/app_model_textures.cpp" line="193"/>
        <source>Для текстуры нужна картинка или видео.</source>
        <translation>Für eine Textur wird ein Bild oder Video benötigt.</translation>
    </message>
    <message>
        <location filename="../model/app_model_textures.cpp" line="187"/>
        <source>Картинки и видео</source>
        <translation>Bilder und Videos</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="16"/>
        <source>Нажмите «Авто»: кадр выправится сам.</source>
        <translation>Drücken Sie „Auto“: Das Bild korrigiert sich von selbst.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="18"/>
        <source>Включите проверку кожи и посмотрите на вектороскоп: кожа должна лежать у линии.</source>
        <translation>Schalten Sie die Hautprüfung ein und sehen Sie auf das Vektorskop: Die Haut sollte an der Linie liegen.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="20"/>
        <source>Если есть подсказка, нажимайте «Ближе к зелёному» или «Ближе к пурпурному», пока кожа не станет зелёной в проверке.</source>
        <translation>Wenn ein Hinweis erscheint, drücken Sie „Mehr zu Grün“ oder „Mehr zu Magenta“, bis die Haut in der Prüfung grün wird.</translation>
    </message>
    <message>
        <location filename="../model/app_model_guide.cpp" line="23"/>
        <source>Нравится? Сохраните стиль, чтобы вернуться к нему одним нажатием.</source>
        <translation>Gefällt es Ihnen? Speichern Sie den Stil, um mit einem Klick dorthin zurückzukehren.</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="11"/>
        <source>Нагрузка: точки лица %1 мс на кадр — процессор; кадр ждёт их не дольше 20 мс</source>
        <translation>Last: Gesichtspunkte %1 ms pro Bild auf dem Prozessor; ein Bild wartet höchstens 20 ms auf sie</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="22"/>
        <source>MediaPipe %1 кадр/с, %2 мс на кадр (модель %3 мс) · дрожание век и бровей %4 px (без сглаживания %5 px)</source>
        <translation>MediaPipe %1 fps, %2 ms pro Bild (Modell %3 ms) · Zittern von Lidern und Brauen %4 px (ungeglättet %5 px)</translation>
    </message>
    <message>
        <location filename="../model/app_model_face_status.cpp" line="30"/>
        <source>Лицо не найдено · %1 кадр/с</source>
        <translation>Kein Gesicht gefunden · %1 fps</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="83"/>
        <source>Авто: анализ кадров…</source>
        <translation>Auto: Bildanalyse…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="120"/>
        <source>Подстраиваю кожу…</source>
        <translation>Passe die Haut an…</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="142"/>
        <source>За 5 секунд кожа не дошла до нормы: значения оставлены, проверьте её на вкладке «Лицо».</source>
        <translation>Die Haut hat in 5 Sekunden die Norm nicht erreicht: Werte bleiben, prüfen Sie sie im Tab „Gesicht“.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожу довёл до нормы.</source>
        <translation>Haut auf Norm gebracht.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="172"/>
        <source>Кожа в норме, не менял.</source>
        <translation>Haut ist normal, unverändert.</translation>
    </message>
    <message>
        <location filename="../model/app_model_auto.cpp" line="194"/>
        <source>Лицо не найдено: кожу не правил.</source>
        <translation>Kein Gesicht gefunden: Haut unverändert.</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="53"/>
        <source>Анализ референса и кадров…</source>
        <translation>Analysiere Referenz und Bilder…</translation>
    </message>
    <message>
        <location filename="../model/app_model_transfer.cpp" line="79"/>
        <source>Перенос не удался</source>
        <translation>Übertragung fehlgeschlagen</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="937"/>
        <source>Не удалось запустить настройку OBS: %1</source>
        <translation>Die OBS-Einrichtung konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="947"/>
        <source>Настройка OBS не закончилась за %1 с и остановлена.</source>
        <translation>Die OBS-Einrichtung war nach %1 s nicht fertig und wurde beendet.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="950"/>
        <source>OBS настроен.</source>
        <translation>OBS ist eingerichtet.</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="952"/>
        <source>Настройка OBS не удалась (код %1).</source>
        <translation>Die OBS-Einrichtung ist fehlgeschlagen (Code %1).</translation>
    </message>
    <message>
        <location filename="../model/app_model.cpp" line="954"/>
        <source>Настраиваю OBS…</source>
        <translation>OBS wird eingerichtet…</translation>
    </message>
    <message>
        <source>Файл сохранён: %1</source>
        <translation>Datei gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::NetworkCameraControls</name>
    <message>
        <location filename="../model/network_controls.cpp" line="106"/>
        <source>Декодер · %1 бит</source>
        <translation>Decoder · %1 Bit</translation>
    </message>
</context>
<context>
    <name>tavrilo::SRTMonitor</name>
    <message>
        <location filename="../model/network_monitor.cpp" line="52"/>
        <source>Выберите Blackmagic Camera.</source>
        <translation>Wählen Sie Blackmagic Camera.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="54"/>
        <source>Подключаю Blackmagic Camera…</source>
        <translation>Verbinde mit Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="56"/>
        <source>Ожидаю поток Blackmagic Camera…</source>
        <translation>Warte auf den Stream von Blackmagic Camera…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="58"/>
        <source>SRT подключён. Ожидаю видеокадры…</source>
        <translation>SRT verbunden. Warte auf Videobilder…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="60"/>
        <source>Прямой эфир SRT</source>
        <translation>SRT-Livestream</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="62"/>
        <source>Возвращаю прежний профиль камеры…</source>
        <translation>Stelle das vorige Kameraprofil wieder her…</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="64"/>
        <source>Ошибка SRT</source>
        <translation>SRT-Fehler</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="149"/>
        <source>Ищу Blackmagic Camera в локальной сети. Откройте приложение на iPhone и включите HTTP Server.</source>
        <translation>Suche Blackmagic Camera im lokalen Netzwerk. Öffnen Sie die App auf dem iPhone und schalten Sie HTTP Server ein.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="155"/>
        <source>Ни одна Blackmagic Camera не ответила. Проверьте, что приложение открыто на iPhone, HTTP Server включён, а телефон и этот компьютер в одной сети.</source>
        <translation>Keine Blackmagic Camera hat geantwortet. Prüfen Sie, ob die App auf dem iPhone geöffnet und HTTP Server eingeschaltet ist und ob das Telefon und dieser Computer im selben Netzwerk sind.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="310"/>
        <source>Соединение с камерой прервано.</source>
        <translation>Die Verbindung zur Kamera wurde unterbrochen.</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="323"/>
        <source>Не удалось открыть приёмник SRT: %1</source>
        <translation>SRT-Empfänger ließ sich nicht öffnen: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="383"/>
        <source>Камера не предоставила управление разрешением: %1</source>
        <translation>Die Kamera bietet keine Steuerung der Auflösung: %1</translation>
    </message>
    <message>
        <location filename="../model/network_monitor.cpp" line="502"/>
        <source>Не удалось вернуть прежний профиль камеры: %1</source>
        <translation>Das vorige Kameraprofil ließ sich nicht wiederherstellen: %1</translation>
    </message>
</context>
<context>
    <name>tavrilo::VideoMonitor</name>
    <message>
        <location filename="../model/video_monitor.cpp" line="100"/>
        <source>Не удалось воспроизвести видео. Проверьте файл и его кодек.</source>
        <translation>Video ließ sich nicht abspielen. Prüfen Sie die Datei und ihren Codec.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="40"/>
        <source>Ответ камеры не читается как JSON: %1</source>
        <translation>Die Antwort der Kamera ist kein lesbares JSON: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="43"/>
        <source>В ответе камеры нет ожидаемого поля «%1».</source>
        <translation>In der Antwort der Kamera fehlt das erwartete Feld „%1“.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="51"/>
        <source>Ответ камеры не является объектом JSON.</source>
        <translation>Die Antwort der Kamera ist kein JSON-Objekt.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicControlError</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="82"/>
        <source>Камера сообщила статус «%1». Откройте настройки эфира на iPhone.</source>
        <translation>Die Kamera meldet den Status „%1“. Öffnen Sie die Streaming-Einstellungen auf dem iPhone.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="84"/>
        <source>Blackmagic Camera ответила HTTP %1.</source>
        <translation>Blackmagic Camera antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="86"/>
        <source>Камера обнаружена, но её сетевой адрес недоступен.</source>
        <translation>Die Kamera wurde gefunden, aber ihre Netzwerkadresse ist nicht erreichbar.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="88"/>
        <source>Нет доступа к локальной сети: разрешите Tavrilo связь с камерой в настройках брандмауэра.</source>
        <translation>Kein Zugriff auf das lokale Netzwerk: Erlauben Sie Tavrilo in den Firewall-Einstellungen die Verbindung zur Kamera.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="90"/>
        <source>На камере уже запущен эфир. Остановите его, чтобы открыть монитор.</source>
        <translation>Auf der Kamera läuft bereits ein Stream. Beenden Sie ihn, um den Monitor zu öffnen.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="95"/>
        <source>Операция отменена.</source>
        <translation>Vorgang abgebrochen.</translation>
    </message>
</context>
<context>
    <name>tavrilo::network::BlackmagicStreamControl</name>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="258"/>
        <source>Сертификат камеры не принят: он не тот, что она показала при подключении.</source>
        <translation>Kamerazertifikat abgelehnt: Es ist nicht dasselbe wie beim Verbinden.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="261"/>
        <source>Камера не ответила за %1 с.</source>
        <translation>Die Kamera antwortete nicht binnen %1 s.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="255"/>
        <source>Ответ камеры не читается как HTTP.</source>
        <translation>Die Antwort der Kamera ist kein lesbares HTTP.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="264"/>
        <source>Нет связи с камерой: %1</source>
        <translation>Keine Verbindung zur Kamera: %1</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="337"/>
        <source>Камера ответила не «true» и не «false».</source>
        <translation>Die Kamera antwortete weder „true“ noch „false“.</translation>
    </message>
    <message>
        <location filename="../network/blackmagic_stream_control.cpp" line="278"/>
        <source>Ответ камеры больше %1 МБ, так камера не отвечает: чтение прервано.</source>
        <translation>Die Antwort der Kamera ist größer als %1 MB, so antwortet keine Kamera: Lesen abgebrochen.</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Could not create a temporary file for “%1”: %2.</source>
        <translation>Für „%1“ konnte keine temporäre Datei erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2.</source>
        <translation>Der Ordner „%1“ konnte nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash folder “%1”: %2.</source>
        <translation>Der Papierkorb-Ordner „%1“ konnte nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash record “%1”: %2.</source>
        <translation>Der Papierkorb-Eintrag „%1“ konnte nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Could not write the Trash record “%1”: %2.</source>
        <translation>Der Papierkorb-Eintrag „%1“ konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Could not move to the Trash “%1”: %2.</source>
        <translation>„%1“ konnte nicht in den Papierkorb verschoben werden: %2.</translation>
    </message>
    <message>
        <source>Could not create “%1”: %2.</source>
        <translation>„%1“ konnte nicht erstellt werden: %2.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>„%1“ konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>„%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2.</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Could not replace “%1”: %2.</source>
        <translation>„%1“ konnte nicht ersetzt werden: %2.</translation>
    </message>
    <message>
        <source>Could not copy to a file without a name.</source>
        <translation>In eine Datei ohne Namen kann nicht kopiert werden.</translation>
    </message>
    <message>
        <source>Could not write a file without a name.</source>
        <translation>Eine Datei ohne Namen kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Could not create a file without a name.</source>
        <translation>Eine Datei ohne Namen kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Could not create a folder without a name.</source>
        <translation>Ein Ordner ohne Namen kann nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Could not move an item without a name to the Trash.</source>
        <translation>Ein Objekt ohne Namen kann nicht in den Papierkorb verschoben werden.</translation>
    </message>
    <message>
        <source>Could not find the home folder for the Trash.</source>
        <translation>Der Benutzerordner für den Papierkorb wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Could not move “%1” to the Trash: it lies on another file system.</source>
        <translation>„%1“ konnte nicht in den Papierkorb verschoben werden: es liegt auf einem anderen Dateisystem.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>“%1” is not a regular file and was not read.</source>
        <translation>„%1“ ist keine reguläre Datei und wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 and was not read.</source>
        <translation>„%1“ ist größer als %2 und wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text.</source>
        <translation>„%1“ ist kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</source>
        <translation>eine 1D-LUT: nur 3D-Tabellen (LUT_3D_SIZE) werden unterstützt</translation>
    </message>
    <message>
        <source>no LUT_3D_SIZE: not a 3D .cube</source>
        <translation>kein LUT_3D_SIZE: keine 3D-.cube</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE %1 needs %2 values, the file has %3</source>
        <translation>LUT_3D_SIZE %1 braucht %2 Werte, die Datei hat %3</translation>
    </message>
    <message>
        <source>DOMAIN_MAX must be above DOMAIN_MIN</source>
        <translation>DOMAIN_MAX muss über DOMAIN_MIN liegen</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE must be a whole number from 2 to 65</source>
        <translation>LUT_3D_SIZE muss eine ganze Zahl von 2 bis 65 sein</translation>
    </message>
    <message>
        <source>DOMAIN_MIN needs three numbers</source>
        <translation>DOMAIN_MIN braucht drei Zahlen</translation>
    </message>
    <message>
        <source>DOMAIN_MAX needs three numbers</source>
        <translation>DOMAIN_MAX braucht drei Zahlen</translation>
    </message>
    <message>
        <source>expected three numbers</source>
        <translation>drei Zahlen erwartet</translation>
    </message>
    <message>
        <source>values before LUT_3D_SIZE</source>
        <translation>Werte vor LUT_3D_SIZE</translation>
    </message>
    <message>
        <source>more values than LUT_3D_SIZE³</source>
        <translation>mehr Werte als LUT_3D_SIZE³</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>not valid JSON</source>
        <translation>kein gültiges JSON</translation>
    </message>
    <message>
        <source>a style file must be a JSON object</source>
        <translation>eine Stildatei muss ein JSON-Objekt sein</translation>
    </message>
    <message>
        <source>not a style file: &quot;format&quot; must be &quot;quillet.style&quot;</source>
        <translation>keine Stildatei: „format“ muss „quillet.style“ sein</translation>
    </message>
    <message>
        <source>written by a newer version (%1); unknown fields are kept but not used</source>
        <translation>von einer neueren Version geschrieben (%1): unbekannte Felder bleiben erhalten, werden aber nicht verwendet</translation>
    </message>
    <message>
        <source>source.type: unknown value &quot;%1&quot;, using &quot;manual&quot;</source>
        <translation>source.type: unbekannter Wert „%1“, „manual“ verwendet</translation>
    </message>
    <message>
        <source>params: missing, using default values</source>
        <translation>params: fehlt, Standardwerte verwendet</translation>
    </message>
    <message>
        <source>%1: expected an object, ignored</source>
        <translation>%1: Objekt erwartet, ignoriert</translation>
    </message>
    <message>
        <source>%1: expected true or false, ignored</source>
        <translation>%1: true oder false erwartet, ignoriert</translation>
    </message>
    <message>
        <source>%1: expected text, ignored</source>
        <translation>%1: Text erwartet, ignoriert</translation>
    </message>
    <message>
        <source>%1: expected a number, ignored</source>
        <translation>%1: Zahl erwartet, ignoriert</translation>
    </message>
    <message>
        <source>%1: value is not a usable number, ignored</source>
        <translation>%1: Zahl nicht verwendbar, ignoriert</translation>
    </message>
    <message>
        <source>%1: expected [r, g, b], ignored</source>
        <translation>%1: [r, g, b] erwartet, ignoriert</translation>
    </message>
    <message>
        <source>%1: out of range, clamped</source>
        <translation>%1: außerhalb des Bereichs, begrenzt</translation>
    </message>
    <message>
        <source>%1: %2 is outside [%3, %4], set to %5</source>
        <translation>%1: %2 liegt außerhalb von [%3, %4], auf %5 gesetzt</translation>
    </message>
    <message>
        <source>style has too many members (more than %1)</source>
        <translation>Der Stil ist zu groß: er enthält mehr als %1 Elemente</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million a picture may have</source>
        <translation>das Bild hat %1 × %2 Pixel, mehr als die %3 Millionen, die ein Bild haben darf</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</source>
        <translation>das Bild hat %1 × %2 Pixel, mehr als die %3 Millionen, die ein Interlaced-PNG haben darf</translation>
    </message>
    <message>
        <source>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</source>
        <translation>das PNG enthält %1 MB Pixeldaten, mehr als die %2 MB, die rechtzeitig dekodiert werden</translation>
    </message>
    <message>
        <source>the PNG is wider or taller than %1 pixels</source>
        <translation>das PNG ist breiter oder höher als %1 Pixel</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>das PNG-Bild ist beschädigt oder von einer Art, die hier nicht gelesen wird (%1)</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or cut short (%1)</source>
        <translation>das PNG-Bild ist beschädigt oder abgeschnitten (%1)</translation>
    </message>
    <message>
        <source>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</source>
        <translation>das JPEG hat %1-Bit-Werte; nur 8-Bit-JPEG-Bilder werden gelesen</translation>
    </message>
    <message>
        <source>the JPEG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>das JPEG-Bild ist beschädigt oder von einer Art, die hier nicht gelesen wird (%1)</translation>
    </message>
    <message>
        <source>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</source>
        <translation>das JPEG ist in mehreren Durchgängen gespeichert und braucht %1 MB zum Dekodieren, mehr als die erlaubten %2 MB</translation>
    </message>
    <message>
        <source>the picture has too many scans</source>
        <translation>das Bild hat zu viele Durchgänge</translation>
    </message>
    <message>
        <source>the JPEG picture is cut short</source>
        <translation>das JPEG-Bild ist abgeschnitten</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>das Bild ist zu groß</translation>
    </message>
    <message>
        <source>the file is not a PNG or JPEG picture</source>
        <translation>die Datei ist kein PNG- oder JPEG-Bild</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei ist nicht lesbar</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file is too large for a picture</source>
        <translation>die Datei ist zu groß für ein Bild</translation>
    </message>
    <message>
        <source>the picture breaks the reader&apos;s limits</source>
        <translation>das Bild überschreitet die Grenzen des Lesers</translation>
    </message>
    <message>
        <source>the picture does not decode</source>
        <translation>das Bild lässt sich nicht dekodieren</translation>
    </message>
    <message>
        <source>the JPEG&apos;s size is not the one its header was checked with</source>
        <translation>die Größe des JPEG ist nicht die, mit der sein Kopf geprüft wurde</translation>
    </message>
    <message>
        <source>The LUT is larger than %1, more than the engine reads, and was not stored.</source>
        <translation>Die LUT ist größer als %1, mehr als die Verarbeitung liest, und wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The texture extension “%1” cannot be part of a file name.</source>
        <translation>Die Texturendung „%1“ kann nicht Teil eines Dateinamens sein.</translation>
    </message>
    <message>
        <source>Could not read the size of “%1”: %2.</source>
        <translation>Die Größe von „%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>texture: the embedded picture is larger than 32 MiB and was left out</source>
        <translation>Textur: das eingebettete Bild ist größer als 32 MiB und wurde weggelassen</translation>
    </message>
    <message>
        <source>texture: the embedded picture is not valid base64 and was left out</source>
        <translation>Textur: das eingebettete Bild ist kein gültiges Base64 und wurde weggelassen</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture file name; the picture was left out</source>
        <translation>Textur: „%1“ ist kein brauchbarer Bilddateiname; das Bild wurde weggelassen</translation>
    </message>
    <message>
        <source>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>Textur: die eingebetteten Daten von „%1“ sind kein brauchbares PNG- oder JPEG-Bild (%2) und wurden weggelassen</translation>
    </message>
    <message>
        <source>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>Textur: die Datei von „%1“ ist kein brauchbares PNG- oder JPEG-Bild (%2) und wurde weggelassen</translation>
    </message>
    <message>
        <source>texture: “%1” is not a regular file; the texture was left out</source>
        <translation>Textur: „%1“ ist keine reguläre Datei; die Textur wurde weggelassen</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture or video file name; the texture was left out</source>
        <translation>Textur: „%1“ ist kein brauchbarer Bild- oder Videodateiname; die Textur wurde weggelassen</translation>
    </message>
    <message>
        <source>texture: “%1” is neither embedded nor beside the style; the texture was left out</source>
        <translation>Textur: „%1“ ist weder im Stil noch daneben; die Textur wurde weggelassen</translation>
    </message>
    <message>
        <source>lut: the name “%1” is not a usable .cube file name; the LUT was left out</source>
        <translation>LUT: „%1“ ist kein brauchbarer .cube-Dateiname; die LUT wurde weggelassen</translation>
    </message>
    <message>
        <source>lut: “%1” is neither embedded nor beside the style; the LUT was left out</source>
        <translation>LUT: „%1“ ist weder im Stil noch daneben; die LUT wurde weggelassen</translation>
    </message>
    <message>
        <source>lut: %1; the LUT was left out</source>
        <translation>LUT: %1 Die LUT wurde weggelassen.</translation>
    </message>
    <message>
        <source>lut: %1 The LUT was left out</source>
        <translation>LUT: %1 Die LUT wurde weggelassen.</translation>
    </message>
    <message>
        <source>“%1” could not be read and is not overwritten.</source>
        <translation>„%1“ konnte nicht gelesen werden und wird nicht überschrieben.</translation>
    </message>
    <message>
        <source>The makeup looks would take more than %1 MiB in “%2”.</source>
        <translation>Die Make-up-Looks würden in „%2“ mehr als %1 MiB belegen.</translation>
    </message>
    <message>
        <source>%1: longer than %2 bytes</source>
        <translation>%1: länger als %2 Byte</translation>
    </message>
    <message>
        <source>The written style would be larger than %1, more than the library reads, and was not written.</source>
        <translation>Der geschriebene Stil wäre größer als %1, mehr als die Bibliothek liest; er wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>The name is longer than %1 bytes.</source>
        <translation>Der Name ist länger als %1 Byte.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be read, so it is left as it is and the preferences are not saved. %2</source>
        <translation>die Datei „%1“ ließ sich nicht lesen; sie bleibt, wie sie ist, und die Einstellungen werden nicht gesichert. %2</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2); it was kept as “%3” and the preferences start empty.</source>
        <translation>die Datei „%1“ war nicht brauchbar (%2): sie wurde als „%3“ beiseitegelegt, die Einstellungen beginnen neu.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside (%3); preferences stay in memory and are not saved.</source>
        <translation>die Datei „%1“ war nicht brauchbar (%2) und ließ sich nicht beiseitelegen (%3): die Einstellungen bleiben im Speicher und werden nicht gesichert.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside; preferences stay in memory and are not saved.</source>
        <translation>die Datei „%1“ war nicht brauchbar (%2) und ließ sich nicht beiseitelegen: die Einstellungen bleiben im Speicher und werden nicht gesichert.</translation>
    </message>
    <message>
        <source>The preferences could not be saved in “%1”. %2</source>
        <translation>sie konnten nicht in „%1“ geschrieben werden. %2</translation>
    </message>
    <message>
        <source>A preference was not stored: its key is not UTF-8 text.</source>
        <translation>eine Einstellung wurde nicht gesichert: ihr Name ist kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it is %2.</source>
        <translation>die Einstellung „%1“ wurde nicht gesichert: ihr Wert ist nicht speicherbar (%2).</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would be %2.</source>
        <translation>die Einstellung „%1“ wurde nicht gesichert: die Einstellungsdatei wäre %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would hold %2.</source>
        <translation>die Einstellung „%1“ wurde nicht gesichert: die Einstellungsdatei hätte %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it would take the room kept for the application&apos;s own settings.</source>
        <translation>die Einstellung „%1“ wurde nicht gesichert: sie nähme den Platz ein, der für die eigenen Einstellungen des Programms frei bleibt.</translation>
    </message>
    <message>
        <source>it leaves no room for the application&apos;s own settings</source>
        <translation>sie lässt keinen Platz für die eigenen Einstellungen des Programms</translation>
    </message>
    <message>
        <source>written again it would be larger than %1 MiB</source>
        <translation>neu geschrieben wäre sie größer als %1 MiB</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>sie ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>sie ist tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>it holds more than %1 values</source>
        <translation>sie enthält mehr als %1 Werte</translation>
    </message>
    <message>
        <source>it is not valid JSON</source>
        <translation>kein gültiges JSON</translation>
    </message>
    <message>
        <source>it does not hold a dictionary</source>
        <translation>sie enthält kein Wörterbuch</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>größer als %1 MiB</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>mehr als %1 Werte</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>er enthält %1</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>tiefer verschachtelt als %1 Ebenen</translation>
    </message>
    <message>
        <source>an integer above the 64-bit signed range</source>
        <translation>eine ganze Zahl über dem vorzeichenbehafteten 64-Bit-Bereich</translation>
    </message>
    <message>
        <source>a number that is not finite</source>
        <translation>eine Zahl, die nicht endlich ist</translation>
    </message>
    <message>
        <source>text that is not UTF-8</source>
        <translation>Text, der kein UTF-8 ist</translation>
    </message>
    <message>
        <source>a dictionary key that is not UTF-8</source>
        <translation>ein Wörterbuchschlüssel, der kein UTF-8 ist</translation>
    </message>
    <message>
        <source>an empty (null) value</source>
        <translation>ein leerer Wert (null)</translation>
    </message>
    <message>
        <source>a value that failed to parse</source>
        <translation>ein Wert, der sich nicht lesen ließ</translation>
    </message>
    <message>
        <source>a value of unknown kind</source>
        <translation>ein Wert unbekannter Art</translation>
    </message>
    <message>
        <source>a data value that is not base64 text</source>
        <translation>Daten, die kein base64-Text sind</translation>
    </message>
    <message>
        <source>a dictionary key “%1” with a lone &quot;$&quot;</source>
        <translation>ein Wörterbuchschlüssel „%1“ mit einem einzelnen „$“</translation>
    </message>
    <message>
        <source>the model takes %1 × %2 × %3 = %4 values, not %5</source>
        <translation>das Modell nimmt %1 × %2 × %3 = %4 Werte an, nicht %5</translation>
    </message>
    <message>
        <source>the model could not run: %1</source>
        <translation>das Modell lief nicht: %1</translation>
    </message>
    <message>
        <source>the model gave %1 outputs instead of %2</source>
        <translation>das Modell lieferte %1 Ausgaben statt %2</translation>
    </message>
    <message>
        <source>output %1 is not a continuous float tensor</source>
        <translation>Ausgabe %1 ist kein zusammenhängender Float-Tensor</translation>
    </message>
    <message>
        <source>model %1: %2</source>
        <translation>Modell %1: %2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>not an ONNX model, or the file is truncated</source>
        <translation>kein ONNX-Modell, oder die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <source>it has %1 inputs; one picture is expected</source>
        <translation>es hat %1 Eingänge; erwartet wird ein Bild</translation>
    </message>
    <message>
        <source>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</source>
        <translation>sein Eingang %1 %2 ist kein Float-Bild fester Größe [1, Kanäle (1 bis 4), Höhe, Breite]</translation>
    </message>
    <message>
        <source>it has no outputs</source>
        <translation>es hat keine Ausgänge</translation>
    </message>
    <message>
        <source>OpenCV cannot load it: %1</source>
        <translation>OpenCV kann es nicht laden: %1</translation>
    </message>
    <message>
        <source>OpenCV cannot load it</source>
        <translation>OpenCV kann es nicht laden</translation>
    </message>
    <message>
        <source>output %1 has %2 values, but the file declares %3</source>
        <translation>Ausgabe %1 hat %2 Werte, die Datei gibt aber %3 an</translation>
    </message>
    <message>
        <source>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</source>
        <translation>die Ausgaben des Gesichtsdetektors sind nicht 512 und 384 Anker mit Werten und Rahmen</translation>
    </message>
    <message>
        <source>the face detector does not take a square colour picture of 128 or 256 pixels</source>
        <translation>der Gesichtsdetektor nimmt kein quadratisches Farbbild mit 128 oder 256 Pixeln an</translation>
    </message>
    <message>
        <source>the iris model gave too few values</source>
        <translation>das Iris-Modell lieferte zu wenige Werte</translation>
    </message>
    <message>
        <source>the face-mesh model is needed</source>
        <translation>das Gesichtsnetz-Modell wird gebraucht</translation>
    </message>
    <message>
        <source>the face-mesh and iris models must take a square colour picture</source>
        <translation>Gesichtsnetz- und Iris-Modell müssen ein quadratisches Farbbild annehmen</translation>
    </message>
    <message>
        <source>the face-mesh model gave no points or no face score</source>
        <translation>das Gesichtsnetz-Modell lieferte keine Punkte oder keinen Gesichtswert</translation>
    </message>
    <message>
        <source>the model %1 does not load</source>
        <translation>das Modell %1 lässt sich nicht laden</translation>
    </message>
    <message>
        <source>the person segmentation network does not take an RGB picture</source>
        <translation>das Personensegmentierungsnetz nimmt kein RGB-Bild an</translation>
    </message>
    <message>
        <source>unexpected output</source>
        <translation>unerwartete Modellausgabe</translation>
    </message>
    <message>
        <source>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</source>
        <translation>%1: das Personensegmentierungsmodell nimmt Bilder von %2 × %3 × %4 an, nicht 256 × 256 × 3</translation>
    </message>
    <message>
        <source>the colour profile cannot be read</source>
        <translation>das Farbprofil ist nicht lesbar</translation>
    </message>
    <message>
        <source>the colour profile is not an RGB profile</source>
        <translation>das Farbprofil ist kein RGB-Profil</translation>
    </message>
    <message>
        <source>no sRGB profile</source>
        <translation>kein sRGB-Profil</translation>
    </message>
    <message>
        <source>the colour profile gives no conversion to sRGB</source>
        <translation>das Farbprofil bietet keine Umrechnung nach sRGB</translation>
    </message>
    <message>
        <source>capture: %1 has no format %2</source>
        <translation>Aufnahme: %1 hat kein Format %2</translation>
    </message>
    <message>
        <source>capture: %1 cannot run its format at %2 frames per second</source>
        <translation>Aufnahme: %1 kann sein Format nicht mit %2 Bildern pro Sekunde aufnehmen</translation>
    </message>
    <message>
        <source>capture: no frame handler is set</source>
        <translation>Aufnahme: niemand nimmt die Bilder entgegen</translation>
    </message>
    <message>
        <source>capture: %1 offers no format</source>
        <translation>Aufnahme: %1 bietet kein Format an</translation>
    </message>
    <message>
        <source>capture: the camera was disconnected</source>
        <translation>Aufnahme: die Kamera wurde getrennt</translation>
    </message>
    <message>
        <source>capture: no camera has the id &quot;%1&quot;</source>
        <translation>Aufnahme: keine Kamera hat die Kennung „%1“</translation>
    </message>
    <message>
        <source>capture: no frame buffer: %1</source>
        <translation>Aufnahme: kein Bildpuffer: %1</translation>
    </message>
    <message>
        <source>capture: %1 does not offer that format</source>
        <translation>Aufnahme: %1 bietet dieses Format nicht an</translation>
    </message>
    <message>
        <source>capture: %1 refused the format: %2</source>
        <translation>Aufnahme: %1 lehnt das Format ab: %2</translation>
    </message>
    <message>
        <source>capture: %1 chose %2x%3 instead of %4x%5</source>
        <translation>Aufnahme: %1 wählte %2x%3 statt %4x%5</translation>
    </message>
    <message>
        <source>capture: %1 has no stream buffers: %2</source>
        <translation>Aufnahme: %1 hat keine Datenstrompuffer: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not described: %2</source>
        <translation>Aufnahme: %1: Datenstrompuffer nicht beschrieben: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not mapped: %2</source>
        <translation>Aufnahme: %1: Datenstrompuffer nicht eingeblendet: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not queued: %2</source>
        <translation>Aufnahme: %1: Datenstrompuffer nicht eingereiht: %2</translation>
    </message>
    <message>
        <source>capture: %1 does not stream: %2</source>
        <translation>Aufnahme: %1 liefert keinen Datenstrom: %2</translation>
    </message>
    <message>
        <source>capture: the stream is not running</source>
        <translation>Aufnahme: der Datenstrom läuft nicht</translation>
    </message>
    <message>
        <source>capture: waiting for a frame failed: %1</source>
        <translation>Aufnahme: das Warten auf ein Bild schlug fehl: %1</translation>
    </message>
    <message>
        <source>capture: no frame from the camera: %1</source>
        <translation>Aufnahme: kein Bild von der Kamera: %1</translation>
    </message>
    <message>
        <source>capture: a stream buffer could not be queued again: %1</source>
        <translation>Aufnahme: ein Datenstrompuffer ließ sich nicht wieder einreihen: %1</translation>
    </message>
    <message>
        <source>capture: cannot open %1 (%2): %3</source>
        <translation>Aufnahme: %1 (%2) lässt sich nicht öffnen: %3</translation>
    </message>
    <message>
        <source>camera file %1: %2</source>
        <translation>Kameradatei %1: %2</translation>
    </message>
    <message>
        <source>camera file %1: no video stream that can be decoded</source>
        <translation>Kameradatei %1: kein dekodierbarer Videostrom</translation>
    </message>
    <message>
        <source>camera file %1: out of memory</source>
        <translation>Kameradatei %1: kein Speicher mehr</translation>
    </message>
    <message>
        <source>camera file %1: picture size %2x%3 is not usable</source>
        <translation>Kameradatei %1: die Bildgröße %2x%3 ist nicht verwendbar</translation>
    </message>
    <message>
        <source>camera file %1: no picture could be decoded</source>
        <translation>Kameradatei %1: kein Bild ließ sich dekodieren</translation>
    </message>
    <message>
        <source>camera file %1: cannot start again: %2</source>
        <translation>Kameradatei %1: kann nicht von vorn beginnen: %2</translation>
    </message>
    <message>
        <source>camera file %1 changed since it was listed</source>
        <translation>Kameradatei %1 hat sich seit dem Auflisten geändert</translation>
    </message>
    <message>
        <source>camera file: the stream is not running</source>
        <translation>Kameradatei: der Datenstrom läuft nicht</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert %2</source>
        <translation>Kameradatei %1: %2 lässt sich nicht umwandeln</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert this pixel format</source>
        <translation>Kameradatei %1: dieses Pixelformat lässt sich nicht umwandeln</translation>
    </message>
    <message>
        <source>camera file %1: a frame could not be converted</source>
        <translation>Kameradatei %1: ein Bild ließ sich nicht umwandeln</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>shader compilation failed: %1</source>
        <translation>die Shader-Kompilierung schlug fehl: %1</translation>
    </message>
    <message>
        <source>kernel not found: %1</source>
        <translation>Kernel nicht gefunden: %1</translation>
    </message>
    <message>
        <source>cannot create pipeline %1: %2</source>
        <translation>die Pipeline %1 lässt sich nicht erstellen: %2</translation>
    </message>
    <message>
        <source>cannot create the glow textures</source>
        <translation>die Glow-Texturen lassen sich nicht erstellen</translation>
    </message>
    <message>
        <source>cannot create the depth-of-field textures</source>
        <translation>die Texturen der Schärfentiefe lassen sich nicht erstellen</translation>
    </message>
    <message>
        <source>the device cannot hold the engine&apos;s fixed textures</source>
        <translation>das Gerät fasst die festen Texturen der Verarbeitung nicht</translation>
    </message>
    <message>
        <source>the Vulkan validation layer is not installed</source>
        <translation>die Vulkan-Validierungsschicht ist nicht installiert</translation>
    </message>
    <message>
        <source>%1 failed (VkResult %2)</source>
        <translation>der Aufruf %1 ist fehlgeschlagen (VkResult %2)</translation>
    </message>
    <message>
        <source>no Vulkan driver</source>
        <translation>kein Vulkan-Treiber</translation>
    </message>
    <message>
        <source>cannot listen to the Vulkan validation layer</source>
        <translation>die Meldungen der Vulkan-Validierungsschicht lassen sich nicht empfangen</translation>
    </message>
    <message>
        <source>no Vulkan device that can run the kernels</source>
        <translation>kein Vulkan-Gerät, das die Kernel ausführen kann</translation>
    </message>
    <message>
        <source>only a CPU-type Vulkan device (%1)</source>
        <translation>nur ein Vulkan-Gerät, das auf dem Prozessor rechnet (%1)</translation>
    </message>
    <message>
        <source>cannot create a sampler</source>
        <translation>ein Sampler lässt sich nicht erstellen</translation>
    </message>
    <message>
        <source>cannot create a command pool</source>
        <translation>ein Befehlspool lässt sich nicht erstellen</translation>
    </message>
    <message>
        <source>cannot allocate device memory</source>
        <translation>Gerätespeicher lässt sich nicht belegen</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>die Prüfung wurde abgebrochen</translation>
    </message>
    <message>
        <source>the device cannot hold the test frame</source>
        <translation>das Gerät fasst das Testbild nicht</translation>
    </message>
    <message>
        <source>the test frame failed: %1</source>
        <translation>das Testbild ist gescheitert: %1</translation>
    </message>
    <message>
        <source>the test frame cannot be read back</source>
        <translation>das Testbild lässt sich nicht zurücklesen</translation>
    </message>
    <message>
        <source>no device or no pipeline</source>
        <translation>kein Gerät oder keine Pipeline</translation>
    </message>
    <message>
        <source>the processor cannot grade the test frame</source>
        <translation>der Prozessor kann das Testbild nicht bearbeiten</translation>
    </message>
    <message>
        <source>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</source>
        <translation>das Testbild weicht von dem des Prozessors um bis zu %1 Codes in %2 von %3 Kanälen ab</translation>
    </message>
    <message>
        <source>this build has no Vulkan support</source>
        <translation>dieser Build unterstützt Vulkan nicht</translation>
    </message>
    <message>
        <source>the graphics card cannot take the camera&apos;s planes</source>
        <translation>die Grafikkarte kann die Ebenen des Kamerabilds nicht übernehmen</translation>
    </message>
    <message>
        <source>the graphics card cannot make the frame&apos;s textures</source>
        <translation>die Grafikkarte kann die Texturen des Bildes nicht erstellen</translation>
    </message>
    <message>
        <source>the graphics card was lost: %1</source>
        <translation>die Grafikkarte ist verloren gegangen: %1</translation>
    </message>
    <message>
        <source>the graphics card failed a frame: %1</source>
        <translation>die Grafikkarte ist an einem Bild gescheitert: %1</translation>
    </message>
</context>
</TS>
