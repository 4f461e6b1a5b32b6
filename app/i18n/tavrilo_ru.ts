<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>Message</name>
    <message>
        <source>Could not create a temporary file for “%1”: %2.</source>
        <translation>Не удалось создать временный файл для «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2.</source>
        <translation>Не удалось создать папку «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash folder “%1”: %2.</source>
        <translation>Не удалось создать папку Корзины «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create the Trash record “%1”: %2.</source>
        <translation>Не удалось создать запись Корзины «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not write the Trash record “%1”: %2.</source>
        <translation>Не удалось записать запись Корзины «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not move to the Trash “%1”: %2.</source>
        <translation>Не удалось переместить в Корзину «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not create “%1”: %2.</source>
        <translation>Не удалось создать «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>Не удалось открыть «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>Не удалось прочитать «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not write “%1”: %2.</source>
        <translation>Не удалось записать «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not replace “%1”: %2.</source>
        <translation>Не удалось заменить «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not copy to a file without a name.</source>
        <translation>Нельзя скопировать в файл без имени.</translation>
    </message>
    <message>
        <source>Could not write a file without a name.</source>
        <translation>Нельзя записать файл без имени.</translation>
    </message>
    <message>
        <source>Could not create a file without a name.</source>
        <translation>Нельзя создать файл без имени.</translation>
    </message>
    <message>
        <source>Could not create a folder without a name.</source>
        <translation>Нельзя создать папку без имени.</translation>
    </message>
    <message>
        <source>Could not move an item without a name to the Trash.</source>
        <translation>Нельзя переместить в Корзину объект без имени.</translation>
    </message>
    <message>
        <source>Could not find the home folder for the Trash.</source>
        <translation>Не удалось найти домашнюю папку для Корзины.</translation>
    </message>
    <message>
        <source>Could not move “%1” to the Trash: it lies on another file system.</source>
        <translation>Не удалось переместить «%1» в Корзину: он лежит на другой файловой системе.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 МиБ</translation>
    </message>
    <message>
        <source>“%1” is not a regular file and was not read.</source>
        <translation>«%1» — не обычный файл, он не прочитан.</translation>
    </message>
    <message>
        <source>“%1” is larger than %2 and was not read.</source>
        <translation>«%1» больше %2, он не прочитан.</translation>
    </message>
    <message>
        <source>“%1” is not UTF-8 text.</source>
        <translation>«%1» — не текст в UTF-8.</translation>
    </message>
    <message>
        <source>a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported</source>
        <translation>это 1D LUT: поддерживаются только 3D-таблицы (LUT_3D_SIZE)</translation>
    </message>
    <message>
        <source>no LUT_3D_SIZE: not a 3D .cube</source>
        <translation>нет LUT_3D_SIZE: это не 3D .cube</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE %1 needs %2 values, the file has %3</source>
        <translation>LUT_3D_SIZE %1 требует %2 значений, в файле %3</translation>
    </message>
    <message>
        <source>DOMAIN_MAX must be above DOMAIN_MIN</source>
        <translation>DOMAIN_MAX должен быть больше DOMAIN_MIN</translation>
    </message>
    <message>
        <source>LUT_3D_SIZE must be a whole number from 2 to 65</source>
        <translation>LUT_3D_SIZE должен быть целым числом от 2 до 65</translation>
    </message>
    <message>
        <source>DOMAIN_MIN needs three numbers</source>
        <translation>DOMAIN_MIN требует трёх чисел</translation>
    </message>
    <message>
        <source>DOMAIN_MAX needs three numbers</source>
        <translation>DOMAIN_MAX требует трёх чисел</translation>
    </message>
    <message>
        <source>expected three numbers</source>
        <translation>ожидались три числа</translation>
    </message>
    <message>
        <source>values before LUT_3D_SIZE</source>
        <translation>значения до LUT_3D_SIZE</translation>
    </message>
    <message>
        <source>more values than LUT_3D_SIZE³</source>
        <translation>значений больше, чем LUT_3D_SIZE³</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>not valid JSON</source>
        <translation>это не JSON</translation>
    </message>
    <message>
        <source>a style file must be a JSON object</source>
        <translation>файл стиля должен быть объектом JSON</translation>
    </message>
    <message>
        <source>not a style file: &quot;format&quot; must be &quot;quillet.style&quot;</source>
        <translation>это не файл стиля: «format» должен быть «quillet.style»</translation>
    </message>
    <message>
        <source>written by a newer version (%1); unknown fields are kept but not used</source>
        <translation>записан более новой версией (%1): незнакомые поля сохранены, но не используются</translation>
    </message>
    <message>
        <source>source.type: unknown value &quot;%1&quot;, using &quot;manual&quot;</source>
        <translation>source.type: незнакомое значение «%1», взято «manual»</translation>
    </message>
    <message>
        <source>params: missing, using default values</source>
        <translation>params: нет, взяты значения по умолчанию</translation>
    </message>
    <message>
        <source>%1: expected an object, ignored</source>
        <translation>%1: ожидался объект, пропущено</translation>
    </message>
    <message>
        <source>%1: expected true or false, ignored</source>
        <translation>%1: ожидалось true или false, пропущено</translation>
    </message>
    <message>
        <source>%1: expected text, ignored</source>
        <translation>%1: ожидался текст, пропущено</translation>
    </message>
    <message>
        <source>%1: expected a number, ignored</source>
        <translation>%1: ожидалось число, пропущено</translation>
    </message>
    <message>
        <source>%1: value is not a usable number, ignored</source>
        <translation>%1: число не годится, пропущено</translation>
    </message>
    <message>
        <source>%1: expected [r, g, b], ignored</source>
        <translation>%1: ожидалось [r, g, b], пропущено</translation>
    </message>
    <message>
        <source>%1: out of range, clamped</source>
        <translation>%1: вне диапазона, приведено к границе</translation>
    </message>
    <message>
        <source>%1: %2 is outside [%3, %4], set to %5</source>
        <translation>%1: %2 вне [%3, %4], установлено %5</translation>
    </message>
    <message>
        <source>style has too many members (more than %1)</source>
        <translation>Стиль слишком большой: в нём больше %1 элементов</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million a picture may have</source>
        <translation>в картинке %1 × %2 пикселей, больше %3 млн, допустимых для картинки</translation>
    </message>
    <message>
        <source>the picture has %1 × %2 pixels, more than the %3 million an interlaced PNG may have</source>
        <translation>в картинке %1 × %2 пикселей, больше %3 млн, допустимых для чересстрочного PNG</translation>
    </message>
    <message>
        <source>the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time</source>
        <translation>в PNG %1 МБ данных пикселей, больше %2 МБ, которые успевают раскодироваться</translation>
    </message>
    <message>
        <source>the PNG is wider or taller than %1 pixels</source>
        <translation>PNG шире или выше %1 пикселей</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>картинка PNG повреждена или такого вида, который здесь не читается (%1)</translation>
    </message>
    <message>
        <source>the PNG picture is damaged or cut short (%1)</source>
        <translation>картинка PNG повреждена или обрезана (%1)</translation>
    </message>
    <message>
        <source>the JPEG has %1-bit samples; only 8-bit JPEG pictures are read</source>
        <translation>в JPEG %1-битные отсчёты, читаются только 8-битные JPEG</translation>
    </message>
    <message>
        <source>the JPEG picture is damaged or of a kind this reader does not decode (%1)</source>
        <translation>картинка JPEG повреждена или такого вида, который здесь не читается (%1)</translation>
    </message>
    <message>
        <source>the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed</source>
        <translation>JPEG записан в несколько проходов, и для него нужно %1 МБ, больше допустимых %2 МБ</translation>
    </message>
    <message>
        <source>the picture has too many scans</source>
        <translation>в картинке слишком много проходов</translation>
    </message>
    <message>
        <source>the JPEG picture is cut short</source>
        <translation>картинка JPEG обрезана</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>картинка слишком большая</translation>
    </message>
    <message>
        <source>the file is not a PNG or JPEG picture</source>
        <translation>файл — не картинка PNG или JPEG</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>файл не читается</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файл пустой</translation>
    </message>
    <message>
        <source>the file is too large for a picture</source>
        <translation>файл слишком большой для картинки</translation>
    </message>
    <message>
        <source>the picture breaks the reader&apos;s limits</source>
        <translation>картинка выходит за пределы, которые здесь читаются</translation>
    </message>
    <message>
        <source>the picture does not decode</source>
        <translation>картинка не раскодируется</translation>
    </message>
    <message>
        <source>the JPEG&apos;s size is not the one its header was checked with</source>
        <translation>размер JPEG не тот, с которым проверялся его заголовок</translation>
    </message>
    <message>
        <source>The LUT is larger than %1, more than the engine reads, and was not stored.</source>
        <translation>LUT больше %1, столько обработка не читает; он не сохранён.</translation>
    </message>
    <message>
        <source>The texture extension “%1” cannot be part of a file name.</source>
        <translation>Расширение текстуры «%1» не может быть частью имени файла.</translation>
    </message>
    <message>
        <source>Could not read the size of “%1”: %2.</source>
        <translation>Не удалось узнать размер «%1»: %2.</translation>
    </message>
    <message>
        <source>texture: the embedded picture is larger than 32 MiB and was left out</source>
        <translation>текстура: встроенная картинка больше 32 МиБ и не взята</translation>
    </message>
    <message>
        <source>texture: the embedded picture is not valid base64 and was left out</source>
        <translation>текстура: встроенная картинка — не корректный base64, она не взята</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture file name; the picture was left out</source>
        <translation>текстура: «%1» не годится как имя файла картинки, картинка не взята</translation>
    </message>
    <message>
        <source>texture: the embedded data of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>текстура: встроенные данные «%1» — не годная картинка PNG или JPEG (%2), они не взяты</translation>
    </message>
    <message>
        <source>texture: the file of “%1” is not a usable PNG or JPEG picture (%2) and was left out</source>
        <translation>текстура: файл «%1» — не годная картинка PNG или JPEG (%2), он не взят</translation>
    </message>
    <message>
        <source>texture: “%1” is not a regular file; the texture was left out</source>
        <translation>текстура: «%1» — не обычный файл, текстура не взята</translation>
    </message>
    <message>
        <source>texture: the name “%1” is not a usable picture or video file name; the texture was left out</source>
        <translation>текстура: «%1» не годится как имя файла картинки или видео, текстура не взята</translation>
    </message>
    <message>
        <source>texture: “%1” is neither embedded nor beside the style; the texture was left out</source>
        <translation>текстура: «%1» нет ни внутри стиля, ни рядом с ним, текстура не взята</translation>
    </message>
    <message>
        <source>lut: the name “%1” is not a usable .cube file name; the LUT was left out</source>
        <translation>LUT: «%1» не годится как имя файла .cube, LUT не взят</translation>
    </message>
    <message>
        <source>lut: “%1” is neither embedded nor beside the style; the LUT was left out</source>
        <translation>LUT: «%1» нет ни внутри стиля, ни рядом с ним, LUT не взят</translation>
    </message>
    <message>
        <source>lut: %1; the LUT was left out</source>
        <translation>LUT: %1 LUT не взят.</translation>
    </message>
    <message>
        <source>lut: %1 The LUT was left out</source>
        <translation>LUT: %1 LUT не взят.</translation>
    </message>
    <message>
        <source>“%1” could not be read and is not overwritten.</source>
        <translation>«%1» не прочитался, он не перезаписывается.</translation>
    </message>
    <message>
        <source>The makeup looks would take more than %1 MiB in “%2”.</source>
        <translation>Образы макияжа заняли бы в «%2» больше %1 МиБ.</translation>
    </message>
    <message>
        <source>%1: longer than %2 bytes</source>
        <translation>%1: длиннее %2 байт</translation>
    </message>
    <message>
        <source>The written style would be larger than %1, more than the library reads, and was not written.</source>
        <translation>Записанный стиль был бы больше %1, столько библиотека не читает; он не записан.</translation>
    </message>
    <message>
        <source>The name is longer than %1 bytes.</source>
        <translation>Название длиннее %1 байт.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be read, so it is left as it is and the preferences are not saved. %2</source>
        <translation>файл «%1» не прочитан, поэтому он оставлен как есть и настройки не сохраняются. %2</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2); it was kept as “%3” and the preferences start empty.</source>
        <translation>файл «%1» не подошёл (%2): он отложен как «%3», настройки начаты заново.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside (%3); preferences stay in memory and are not saved.</source>
        <translation>файл «%1» не подошёл (%2) и не отложен (%3): настройки остаются в памяти и не сохраняются.</translation>
    </message>
    <message>
        <source>The preferences file “%1” could not be used (%2) nor moved aside; preferences stay in memory and are not saved.</source>
        <translation>файл «%1» не подошёл (%2) и не отложен: настройки остаются в памяти и не сохраняются.</translation>
    </message>
    <message>
        <source>The preferences could not be saved in “%1”. %2</source>
        <translation>не удалось записать их в «%1». %2</translation>
    </message>
    <message>
        <source>A preference was not stored: its key is not UTF-8 text.</source>
        <translation>настройка не сохранена: её имя — не текст в UTF-8.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it is %2.</source>
        <translation>настройка «%1» не сохранена: её значение не годится (%2).</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would be %2.</source>
        <translation>настройка «%1» не сохранена: файл настроек стал бы %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: the preferences file would hold %2.</source>
        <translation>настройка «%1» не сохранена: в файле настроек стало бы %2.</translation>
    </message>
    <message>
        <source>The preference “%1” was not stored: it would take the room kept for the application&apos;s own settings.</source>
        <translation>настройка «%1» не сохранена: она заняла бы место, оставленное для собственных настроек приложения.</translation>
    </message>
    <message>
        <source>it leaves no room for the application&apos;s own settings</source>
        <translation>в нём не остаётся места для собственных настроек приложения</translation>
    </message>
    <message>
        <source>written again it would be larger than %1 MiB</source>
        <translation>записанный заново, он был бы больше %1 МиБ</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>он больше %1 МиБ</translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation>вложенность в нём глубже %1 уровней</translation>
    </message>
    <message>
        <source>it holds more than %1 values</source>
        <translation>в нём больше %1 значений</translation>
    </message>
    <message>
        <source>it is not valid JSON</source>
        <translation>это не JSON</translation>
    </message>
    <message>
        <source>it does not hold a dictionary</source>
        <translation>в нём нет словаря</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>больше %1 МиБ</translation>
    </message>
    <message>
        <source>more than %1 values</source>
        <translation>больше %1 значений</translation>
    </message>
    <message>
        <source>it holds %1</source>
        <translation>в нём %1</translation>
    </message>
    <message>
        <source>nested deeper than %1 levels</source>
        <translation>вложенность глубже %1 уровней</translation>
    </message>
    <message>
        <source>an integer above the 64-bit signed range</source>
        <translation>целое число больше 64-битного диапазона со знаком</translation>
    </message>
    <message>
        <source>a number that is not finite</source>
        <translation>не конечное число</translation>
    </message>
    <message>
        <source>text that is not UTF-8</source>
        <translation>текст не в UTF-8</translation>
    </message>
    <message>
        <source>a dictionary key that is not UTF-8</source>
        <translation>ключ словаря не в UTF-8</translation>
    </message>
    <message>
        <source>an empty (null) value</source>
        <translation>пустое значение (null)</translation>
    </message>
    <message>
        <source>a value that failed to parse</source>
        <translation>значение, которое не разобралось</translation>
    </message>
    <message>
        <source>a value of unknown kind</source>
        <translation>значение неизвестного вида</translation>
    </message>
    <message>
        <source>a data value that is not base64 text</source>
        <translation>данные не в виде текста base64</translation>
    </message>
    <message>
        <source>a dictionary key “%1” with a lone &quot;$&quot;</source>
        <translation>ключ словаря «%1» с одиночным «$»</translation>
    </message>
    <message>
        <source>the model takes %1 × %2 × %3 = %4 values, not %5</source>
        <translation>модель принимает %1 × %2 × %3 = %4 значений, а не %5</translation>
    </message>
    <message>
        <source>the model could not run: %1</source>
        <translation>модель не запустилась: %1</translation>
    </message>
    <message>
        <source>the model gave %1 outputs instead of %2</source>
        <translation>модель дала %1 выходов вместо %2</translation>
    </message>
    <message>
        <source>output %1 is not a continuous float tensor</source>
        <translation>выход %1 — не сплошной тензор float</translation>
    </message>
    <message>
        <source>model %1: %2</source>
        <translation>модель %1: %2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>файла нет</translation>
    </message>
    <message>
        <source>not an ONNX model, or the file is truncated</source>
        <translation>не модель ONNX, или файл обрезан</translation>
    </message>
    <message>
        <source>it has %1 inputs; one picture is expected</source>
        <translation>у неё %1 входов, а нужен один — картинка</translation>
    </message>
    <message>
        <source>its input %1 %2 is not one fixed-size float picture [1, channels (1 to 4), height, width]</source>
        <translation>её вход %1 %2 — не одна картинка float постоянного размера [1, каналы (от 1 до 4), высота, ширина]</translation>
    </message>
    <message>
        <source>it has no outputs</source>
        <translation>у неё нет выходов</translation>
    </message>
    <message>
        <source>OpenCV cannot load it: %1</source>
        <translation>OpenCV не может её загрузить: %1</translation>
    </message>
    <message>
        <source>OpenCV cannot load it</source>
        <translation>OpenCV не может её загрузить</translation>
    </message>
    <message>
        <source>output %1 has %2 values, but the file declares %3</source>
        <translation>у выхода %1 %2 значений, а в файле объявлено %3</translation>
    </message>
    <message>
        <source>the face detector&apos;s outputs are not 512 and 384 anchors of scores and boxes</source>
        <translation>выходы детектора лиц — не 512 и 384 якоря оценок и рамок</translation>
    </message>
    <message>
        <source>the face detector does not take a square colour picture of 128 or 256 pixels</source>
        <translation>детектор лиц не принимает квадратную цветную картинку 128 или 256 пикселей</translation>
    </message>
    <message>
        <source>the iris model gave too few values</source>
        <translation>модель радужки дала слишком мало значений</translation>
    </message>
    <message>
        <source>the face-mesh model is needed</source>
        <translation>нужна модель сетки лица</translation>
    </message>
    <message>
        <source>the face-mesh and iris models must take a square colour picture</source>
        <translation>модели сетки лица и радужки должны принимать квадратную цветную картинку</translation>
    </message>
    <message>
        <source>the face-mesh model gave no points or no face score</source>
        <translation>модель сетки лица не дала точек или оценки лица</translation>
    </message>
    <message>
        <source>the model %1 does not load</source>
        <translation>модель %1 не загружается</translation>
    </message>
    <message>
        <source>the person segmentation network does not take an RGB picture</source>
        <translation>сеть сегментации человека не принимает RGB-картинку</translation>
    </message>
    <message>
        <source>unexpected output</source>
        <translation>неожиданный выход модели</translation>
    </message>
    <message>
        <source>%1: the person segmentation model takes %2 × %3 × %4 pictures, not 256 × 256 × 3</source>
        <translation>%1: модель сегментации человека принимает картинки %2 × %3 × %4, а не 256 × 256 × 3</translation>
    </message>
    <message>
        <source>the colour profile cannot be read</source>
        <translation>цветовой профиль не читается</translation>
    </message>
    <message>
        <source>the colour profile is not an RGB profile</source>
        <translation>цветовой профиль — не RGB</translation>
    </message>
    <message>
        <source>no sRGB profile</source>
        <translation>нет профиля sRGB</translation>
    </message>
    <message>
        <source>the colour profile gives no conversion to sRGB</source>
        <translation>цветовой профиль не даёт перевода в sRGB</translation>
    </message>
    <message>
        <source>capture: %1 has no format %2</source>
        <translation>захват: у %1 нет формата %2</translation>
    </message>
    <message>
        <source>capture: %1 cannot run its format at %2 frames per second</source>
        <translation>захват: %1 не может снимать в своём формате %2 кадров в секунду</translation>
    </message>
    <message>
        <source>capture: no frame handler is set</source>
        <translation>захват: кадрам некуда идти</translation>
    </message>
    <message>
        <source>capture: %1 offers no format</source>
        <translation>захват: у %1 нет ни одного формата</translation>
    </message>
    <message>
        <source>capture: the camera was disconnected</source>
        <translation>захват: камера отключена</translation>
    </message>
    <message>
        <source>capture: no camera has the id &quot;%1&quot;</source>
        <translation>захват: нет камеры с идентификатором «%1»</translation>
    </message>
    <message>
        <source>capture: no frame buffer: %1</source>
        <translation>захват: нет буфера для кадра: %1</translation>
    </message>
    <message>
        <source>capture: %1 does not offer that format</source>
        <translation>захват: у %1 нет такого формата</translation>
    </message>
    <message>
        <source>capture: %1 refused the format: %2</source>
        <translation>захват: %1 не принимает формат: %2</translation>
    </message>
    <message>
        <source>capture: %1 chose %2x%3 instead of %4x%5</source>
        <translation>захват: %1 выбрала %2x%3 вместо %4x%5</translation>
    </message>
    <message>
        <source>capture: %1 has no stream buffers: %2</source>
        <translation>захват: у %1 нет буферов потока: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not described: %2</source>
        <translation>захват: %1: буфер потока не описан: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not mapped: %2</source>
        <translation>захват: %1: буфер потока не отображён в память: %2</translation>
    </message>
    <message>
        <source>capture: %1: stream buffer not queued: %2</source>
        <translation>захват: %1: буфер потока не поставлен в очередь: %2</translation>
    </message>
    <message>
        <source>capture: %1 does not stream: %2</source>
        <translation>захват: %1 не передаёт кадры: %2</translation>
    </message>
    <message>
        <source>capture: the stream is not running</source>
        <translation>захват: поток не запущен</translation>
    </message>
    <message>
        <source>capture: waiting for a frame failed: %1</source>
        <translation>захват: ожидание кадра не удалось: %1</translation>
    </message>
    <message>
        <source>capture: no frame from the camera: %1</source>
        <translation>захват: нет кадра с камеры: %1</translation>
    </message>
    <message>
        <source>capture: a stream buffer could not be queued again: %1</source>
        <translation>захват: буфер потока не удалось снова поставить в очередь: %1</translation>
    </message>
    <message>
        <source>capture: cannot open %1 (%2): %3</source>
        <translation>захват: не удаётся открыть %1 (%2): %3</translation>
    </message>
    <message>
        <source>camera file %1: %2</source>
        <translation>файл камеры %1: %2</translation>
    </message>
    <message>
        <source>camera file %1: no video stream that can be decoded</source>
        <translation>файл камеры %1: нет видеопотока, который можно декодировать</translation>
    </message>
    <message>
        <source>camera file %1: out of memory</source>
        <translation>файл камеры %1: не хватает памяти</translation>
    </message>
    <message>
        <source>camera file %1: picture size %2x%3 is not usable</source>
        <translation>файл камеры %1: размер кадра %2x%3 не подходит</translation>
    </message>
    <message>
        <source>camera file %1: no picture could be decoded</source>
        <translation>файл камеры %1: не удалось декодировать ни одного кадра</translation>
    </message>
    <message>
        <source>camera file %1: cannot start again: %2</source>
        <translation>файл камеры %1: не удаётся начать заново: %2</translation>
    </message>
    <message>
        <source>camera file %1 changed since it was listed</source>
        <translation>файл камеры %1 изменился с тех пор, как попал в список</translation>
    </message>
    <message>
        <source>camera file: the stream is not running</source>
        <translation>файл камеры: поток не запущен</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert %2</source>
        <translation>файл камеры %1: не удаётся преобразовать %2</translation>
    </message>
    <message>
        <source>camera file %1: cannot convert this pixel format</source>
        <translation>файл камеры %1: не удаётся преобразовать этот формат пикселей</translation>
    </message>
    <message>
        <source>camera file %1: a frame could not be converted</source>
        <translation>файл камеры %1: кадр не удалось преобразовать</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>shader compilation failed: %1</source>
        <translation>шейдеры не скомпилировались: %1</translation>
    </message>
    <message>
        <source>kernel not found: %1</source>
        <translation>ядро не найдено: %1</translation>
    </message>
    <message>
        <source>cannot create pipeline %1: %2</source>
        <translation>не удаётся создать конвейер %1: %2</translation>
    </message>
    <message>
        <source>cannot create the glow textures</source>
        <translation>не удаётся создать текстуры свечения</translation>
    </message>
    <message>
        <source>cannot create the depth-of-field textures</source>
        <translation>не удаётся создать текстуры глубины резкости</translation>
    </message>
    <message>
        <source>the device cannot hold the engine&apos;s fixed textures</source>
        <translation>устройству не хватает места для постоянных текстур обработки</translation>
    </message>
    <message>
        <source>the Vulkan validation layer is not installed</source>
        <translation>слой проверки Vulkan не установлен</translation>
    </message>
    <message>
        <source>%1 failed (VkResult %2)</source>
        <translation>вызов %1 не удался (VkResult %2)</translation>
    </message>
    <message>
        <source>no Vulkan driver</source>
        <translation>нет драйвера Vulkan</translation>
    </message>
    <message>
        <source>cannot listen to the Vulkan validation layer</source>
        <translation>не удаётся получать сообщения слоя проверки Vulkan</translation>
    </message>
    <message>
        <source>no Vulkan device that can run the kernels</source>
        <translation>нет устройства Vulkan, способного выполнять ядра обработки</translation>
    </message>
    <message>
        <source>only a CPU-type Vulkan device (%1)</source>
        <translation>есть только устройство Vulkan, работающее на процессоре (%1)</translation>
    </message>
    <message>
        <source>cannot create a sampler</source>
        <translation>не удаётся создать сэмплер</translation>
    </message>
    <message>
        <source>cannot create a command pool</source>
        <translation>не удаётся создать пул команд</translation>
    </message>
    <message>
        <source>cannot allocate device memory</source>
        <translation>не удаётся выделить память устройства</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>проверка остановлена</translation>
    </message>
    <message>
        <source>the device cannot hold the test frame</source>
        <translation>устройству не хватает места для тестового кадра</translation>
    </message>
    <message>
        <source>the test frame failed: %1</source>
        <translation>тестовый кадр не обработан: %1</translation>
    </message>
    <message>
        <source>the test frame cannot be read back</source>
        <translation>тестовый кадр не удаётся считать с устройства</translation>
    </message>
    <message>
        <source>no device or no pipeline</source>
        <translation>нет устройства или конвейера</translation>
    </message>
    <message>
        <source>the processor cannot grade the test frame</source>
        <translation>процессор не может обработать тестовый кадр</translation>
    </message>
    <message>
        <source>the test frame differs from the processor&apos;s by up to %1 codes in %2 of %3 channels</source>
        <translation>тестовый кадр расходится с кадром процессора до %1 кодов в %2 из %3 каналов</translation>
    </message>
    <message>
        <source>this build has no Vulkan support</source>
        <translation>эта сборка не поддерживает Vulkan</translation>
    </message>
    <message>
        <source>the graphics card cannot take the camera&apos;s planes</source>
        <translation>видеокарта не может принять плоскости кадра камеры</translation>
    </message>
    <message>
        <source>the graphics card cannot make the frame&apos;s textures</source>
        <translation>видеокарта не может создать текстуры кадра</translation>
    </message>
    <message>
        <source>the graphics card was lost: %1</source>
        <translation>видеокарта потеряна: %1</translation>
    </message>
    <message>
        <source>the graphics card failed a frame: %1</source>
        <translation>видеокарта не справилась с кадром: %1</translation>
    </message>
</context>
</TS>
