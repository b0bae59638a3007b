-- Rows of the template plan "Defecto.dat". The tables themselves come from the program's
-- schema; the build adds the Versión row. defecto-mx.sql adjusts these rows for Mexico.
--
-- Conventions used below:
-- * Colours are 32-bit values 0x00BBGGRR (blue in the high byte, red in the low byte), the way
--   plans store them; 0xFF0000nn would be system colour nn. So 0xEED7BD is red BD, green D7,
--   blue EE (a light blue).
-- * Chapter texts are UTF-8 HTML: a value that begins with "<" is read as HTML by the chapter
--   editor. They are guidance for the writer, meant to be replaced by the plan's own text.
-- * "AyudaRápida" is a line number of AyudaRapida.dat; resources/AyudaRapida.md lists them.

INSERT INTO "Empresa" ("IdEmpresa", "Nombre", "Título", "Autor", "Mes", "Año", "Ciudad",
  "PagasExtra", "SSEmpresa", "IRPF", "ImpuestoSociedad", "GastosFinancieros", "IVA",
  "BeneficioRepartir", "EvoluciónSueldos", "PreciosPor", "Descripción", "MarIzq", "MarDer",
  "MarSup", "MarInf", "AutoEnc", "Indice", "Figuras", "VentasPor", "Líneas", "AñosPlan",
  "PersonalAnual", "DecimalesUnidades", "DecimalesMoneda", "SimboloMoneda", "DevMensualIVA")
VALUES (1, 'Mi empresa', 'Plan de empresa', '', 1, 0, '',
  2, 30, 15, 25, 0, 21,
  0, 2, NULL, '', 25, 20,
  20, 20, 1, 1, 1, '1', 1, 3,
  0, 0, 0, 1, 0);

-- Kinds of funding: the program relies on 1 (loan, the only kind with instalments),
-- 2 (capital from the owners) and 3 (grant, tied to one investment).
INSERT INTO "TipoFinanciación" ("IdTipoFinanciación", "Nombre") VALUES
  (1, 'Préstamo'),
  (2, 'Capital social'),
  (3, 'Subvención');

-- Kinds of investment; their names head the non-current assets of the balance sheet.
INSERT INTO "TipoInversión" ("IdTipoInversión", "Nombre") VALUES
  (1, 'Inmovilizado intangible'),
  (2, 'Inmovilizado material'),
  (3, 'Inversiones inmobiliarias'),
  (4, 'Inversiones financieras a L/P');

-- Expense groups. Group 1 holds the incorporation expenses and is protected.
INSERT INTO "GrupoGasto" ("IdGrupoGasto", "Nombre") VALUES
  (1, 'Gastos de constitución'),
  (2, 'Arrendamientos'),
  (3, 'Suministros'),
  (4, 'Servicios profesionales'),
  (5, 'Publicidad y promoción'),
  (6, 'Primas de seguros'),
  (7, 'Reparaciones y conservación'),
  (8, 'Otros gastos');

-- How often an expense recurs. The planner and the expense calculation rely on these ids.
INSERT INTO "Periodicidad" ("IdPeriodicidad", "Nombre", "Dias", "Meses", "Años") VALUES
  (1, 'Pago único', 0, 0, 0),
  (2, 'Mensual', 0, 1, 0),
  (3, 'Bimestral', 0, 2, 0),
  (4, 'Semanal', 7, 0, 0),
  (5, 'Quincenal', 15, 0, 0),
  (6, 'Semestral', 0, 6, 0),
  (7, 'Anual', 0, 0, 1),
  (8, 'Trimestral', 0, 3, 0);

-- Fonts 1 to 7 are the text styles of the assembled report, style IdFont - 1. Arial is what
-- documents expect; on Linux fontconfig maps it to a metric-compatible face (Liberation Sans,
-- Nimbus Sans), so the layout is the same everywhere.
INSERT INTO "Font" ("IdFont", "Name", "Size", "Color", "Bold", "Italic", "Underline", "StrikeOut") VALUES
  (1, 'Arial', 11, 0x000000, 0, 0, 0, 0),  -- Defecto: body text
  (2, 'Arial', 18, 0x64381F, 1, 0, 0, 0),  -- Titulos: chapter headings, cover title (dark blue)
  (3, 'Arial', 14, 0x64381F, 1, 0, 0, 0),  -- Subtitulo1: sub-chapter headings
  (4, 'Arial', 12, 0x96542F, 1, 0, 0, 0),  -- Subtitulo2: sub-sub-chapter headings (mid blue)
  (5, 'Arial', 11, 0x000000, 0, 0, 0, 0),  -- Indice: lines of the contents and figure lists
  (6, 'Arial', 9, 0x595959, 0, 0, 0, 0),   -- Encabezado y pie: page header and footer (grey)
  (7, 'Arial', 8, 0x000000, 0, 0, 0, 0);   -- Tabla

-- One formatting record per kind of result table (per table id). All share one sober look:
-- white body, light blue header and total lines, paler blue subtotal lines, grey grid.
-- Each record owns two further Font rows, 100 + id for its header and total lines and
-- 200 + id for its subtotal lines, so that changing one table's fonts never changes another's
-- or a report text style.
WITH "Tablas"("Id") AS (VALUES
  (0), (16), (18), (20), (22),   -- monthly sales in units, plan years 1 to 5
  (1), (17), (19), (21), (23),   -- monthly sales in money, plan years 1 to 5
  (2), (3), (4),                 -- annual sales in units and in money, total sales
  (5), (24), (25), (26), (27),   -- monthly cash flow, plan years 1 to 5
  (6), (7), (8), (9),            -- annual cash flow, income statement, balance sheet, investments
  (10), (11), (12),              -- asset structure, liability structure, profit evolution
  (13), (14), (15),              -- financing needs and sources, market valuation, ratios
  (28), (30),                    -- loan repayment and depreciation schedules
  (31), (32), (33), (34), (35),  -- viability analysis
  (36), (37), (38),              -- abbreviated statements and the lender's ratios
  (39))                          -- the plan's diagnosis
INSERT INTO "TableType" ("IdTableType", "Color", "ColorTotal", "ColorSubtotal", "ColorText",
  "Borders", "ColorBorders", "Font", "Size", "Bold", "Italic", "Underline", "StrikeOut",
  "AutoWidth", "ShowTitle", "IdFont", "IdFontTotal", "IdFontSubtotal")
SELECT "Id", 0xFFFFFF, 0xEED7BD, 0xF7EBDD, 0x000000,
  1, 0xA6A6A6, 'Arial', 8, 0, 0, 0, 0,
  1, 1, NULL, 100 + "Id", 200 + "Id"
FROM "Tablas";

INSERT INTO "Font" ("IdFont", "Name", "Size", "Color", "Bold", "Italic", "Underline", "StrikeOut")
SELECT "IdFontTotal", 'Arial', 8, 0x000000, 1, 0, 0, 0 FROM "TableType";

INSERT INTO "Font" ("IdFont", "Name", "Size", "Color", "Bold", "Italic", "Underline", "StrikeOut")
SELECT "IdFontSubtotal", 'Arial', 8, 0x000000, 1, 0, 0, 0 FROM "TableType";

-- Chart settings of every table id that has a chart, with the defaults of a new record:
-- 3-D, automatic perspective, legend at the bottom, grid on, the "Negocios" theme. Chart type
-- 0 bars, 1 lines; bar arrangement 0 normal, 1 side by side, 2 stacked. Charts with a bar per
-- product or source stand their bars side by side, so no line hides another.
WITH "Graficos"("Id", "Tipo", "Barras") AS (VALUES
  (0, 0, 1), (16, 0, 1), (18, 0, 1), (20, 0, 1), (22, 0, 1),   -- monthly sales in units
  (1, 0, 1), (17, 0, 1), (19, 0, 1), (21, 0, 1), (23, 0, 1),   -- monthly sales in money
  (2, 0, 1), (3, 0, 1),                                        -- annual sales
  (4, 1, 0),                                                   -- total sales
  (5, 1, 0), (24, 1, 0), (25, 1, 0), (26, 1, 0), (27, 1, 0),   -- monthly cash flow
  (6, 1, 0),                                                   -- annual cash flow
  (10, 0, 2), (11, 0, 2),                                      -- asset and liability structure
  (12, 1, 0),                                                  -- profit evolution
  (13, 0, 1), (14, 0, 1))                                      -- financing, market valuation
INSERT INTO "ChartType" ("IdChartType", "ChartType", "3D", "BarType", "BarStyle", "Orthogonal",
  "Rotation", "Elevation", "Perspective", "Legend", "Grid", "BackImage", "BackImageExt", "Theme")
SELECT "Id", "Tipo", 1, 0, "Barras", 1,
  360, 360, 15, 3, 1, NULL, NULL, 'TBusinessTheme'
FROM "Graficos";

-- The outline of a business plan. Three chapters are anchors for chapters the program creates:
-- segments become sub-chapters of chapter IdCapítulo 3, products sub-sub-chapters of
-- IdCapítulo 16 and channels sub-sub-chapters of IdCapítulo 18, numbered by their order in
-- the basic data. So 3 has no fixed sub-chapters and 16 and 18 no fixed sub-sub-chapters.
INSERT INTO "Capítulo" ("IdCapítulo", "Capítulo", "SubCapítulo", "SubSubCapítulo", "Título",
  "AyudaRápida", "Página", "Tipo", "TextoRVF") VALUES

(1, 1, 0, 0, 'Resumen ejecutivo', 9, 0, 0,
 '<p>El resumen ejecutivo es lo primero, y a veces lo único, que leerán un banco, un inversor o un organismo de apoyo. Escríbalo al final, cuando el resto del plan esté terminado, y no dedique a él más de dos páginas.</p>' ||
 '<p>Responda en pocas líneas: ¿qué producto o servicio ofrecerá la empresa y qué necesidad resuelve? ¿A qué clientes se dirige y por qué le comprarán a usted y no a la competencia? ¿Quiénes son los promotores y qué experiencia aportan?</p>' ||
 '<p>Cierre con las cifras clave: la inversión inicial y cómo se financia, las ventas y el resultado previstos para cada año del plan y el momento en que la empresa empezará a ganar dinero. Si solicita financiación, diga cuánto, para qué y cómo la devolverá.</p>' ||
 '<p>Los textos de esta plantilla son orientaciones: sustitúyalos por los suyos. Con el botón «Capítulos» del editor puede añadir, renombrar o eliminar capítulos.</p>'),

(2, 2, 0, 0, 'Presentación del proyecto', 10, 0, 0,
 '<p>Presente la empresa que quiere crear o ampliar: a qué se dedicará, dónde estará, cuándo empezará a funcionar y en qué fase se encuentra hoy el proyecto.</p>' ||
 '<p>¿Se trata de una empresa nueva, de la ampliación de un negocio existente o de la compra de uno ya en marcha? ¿Qué se ha hecho ya (estudios, contactos con clientes o proveedores, búsqueda de local, prototipos) y qué queda por hacer?</p>' ||
 '<p>Los apartados siguientes desarrollan el origen de la idea, el equipo promotor y los objetivos de la empresa.</p>'),

(4, 2, 1, 0, 'La idea de negocio', 11, 0, 0,
 '<p>Explique cómo surgió la idea y qué oportunidad ha detectado en el mercado.</p>' ||
 '<p>¿Qué problema o necesidad de los clientes resuelve? ¿Cómo se cubre hoy esa necesidad y qué aporta de nuevo su propuesta: precio, calidad, rapidez, comodidad, trato personal, tecnología? ¿Por qué cree que este es el momento adecuado para ponerla en marcha?</p>' ||
 '<p>Si ha contrastado la idea con clientes potenciales (encuestas, pedidos de prueba, cartas de intención), cuéntelo aquí: es uno de los argumentos más convincentes de un plan.</p>'),

(5, 2, 2, 0, 'El equipo promotor', 14, 0, 0,
 '<p>Quien financia un proyecto apuesta por las personas tanto como por la idea. Presente a cada promotor: formación, experiencia profesional, conocimiento del sector y contactos útiles para el negocio.</p>' ||
 '<p>¿Qué funciones asumirá cada uno y con qué dedicación, completa o parcial? ¿Cuánto capital aporta cada uno? ¿Qué le falta al equipo (conocimientos comerciales, técnicos o de gestión) y cómo lo cubrirá: formación, contratación, asesores externos?</p>' ||
 '<p>Puede añadir el currículum completo de cada promotor en los anexos.</p>'),

(6, 2, 3, 0, 'Misión, visión y objetivos', 15, 0, 0,
 '<p>Resuma en una frase la misión de la empresa: qué hace, para quién y con qué propósito. Describa después su visión: qué quiere llegar a ser dentro de cinco o diez años.</p>' ||
 '<p>Fije objetivos concretos y medibles para los años del plan: cifra de ventas, número de clientes, cuota de mercado, puestos de trabajo, nuevos locales o mercados. ¿En qué plazo espera alcanzar cada uno?</p>' ||
 '<p>Mencione también los valores que guiarán la relación de la empresa con sus clientes, sus empleados y sus proveedores.</p>'),

(3, 3, 0, 0, 'El mercado y los clientes', 12, 0, 0,
 '<p>Describa el mercado al que se dirige: su tamaño, en número de clientes y en dinero, su evolución en los últimos años y las tendencias que espera. Cite la fuente de cada dato (estadísticas oficiales, asociaciones del sector, estudios publicados, encuestas propias).</p>' ||
 '<p>¿Quién es su cliente: particulares, empresas, administraciones? ¿Qué compra, cuánto, con qué frecuencia y dónde? ¿Qué le lleva a elegir un proveedor u otro: precio, calidad, cercanía, servicio, marca? ¿Quién decide la compra y quién la paga?</p>' ||
 '<p>Divida el mercado en segmentos de clientes con necesidades y hábitos de compra parecidos. Cada segmento que dé de alta en «Datos básicos» tendrá su propio apartado en este capítulo, con el nombre del segmento, para que lo describa en detalle.</p>'),

(7, 4, 0, 0, 'Entorno y competencia', 16, 0, 0,
 '<p>Ninguna empresa funciona aislada. En este capítulo analice los factores externos que pueden favorecer o perjudicar al negocio y a las empresas con las que va a competir.</p>' ||
 '<p>Apóyese en datos y fuentes concretas, y termine con un análisis DAFO que resuma lo aprendido sobre el mercado, el entorno y su propio proyecto.</p>'),

(8, 4, 1, 0, 'El entorno general', 17, 0, 0,
 '<p>Analice los factores del entorno que afectan a su actividad: económicos (evolución del consumo, inflación, tipos de interés), legales (normas del sector, licencias, protección de datos y de los consumidores), sociales y demográficos (hábitos, edad de la población, modas), tecnológicos y medioambientales.</p>' ||
 '<p>¿Qué cambios previsibles en los próximos años pueden abrir oportunidades o crear amenazas para la empresa? ¿Existen ayudas públicas o programas de apoyo a los que pueda acogerse?</p>'),

(9, 4, 2, 0, 'El sector', 18, 0, 0,
 '<p>Describa el sector en el que va a competir: número y tamaño de las empresas, volumen de negocio, márgenes habituales, estacionalidad de las ventas y tendencias recientes.</p>' ||
 '<p>¿Es un sector en crecimiento, maduro o en declive? ¿Quién tiene más fuerza para imponer precios y condiciones: los proveedores, los fabricantes, los distribuidores o los clientes? ¿Hay productos sustitutos que puedan quitarle clientes?</p>'),

(10, 4, 3, 0, 'La competencia', 19, 0, 0,
 '<p>Identifique a sus competidores directos, que ofrecen lo mismo a los mismos clientes, y a los indirectos, que cubren la misma necesidad de otra forma.</p>' ||
 '<p>De los principales, responda: ¿dónde están, qué ofrecen, a qué precios, cómo venden y cómo se dan a conocer? ¿Cuáles son sus puntos fuertes y débiles? ¿Qué opinan de ellos sus clientes? Una tabla que compare precio, calidad, servicio y ubicación ayuda mucho al lector.</p>' ||
 '<p>Explique por último qué le diferenciará a usted y cómo cree que reaccionarán los competidores a su llegada.</p>'),

(11, 4, 4, 0, 'Factores clave de éxito y barreras de entrada', 20, 0, 0,
 '<p>¿Qué hay que hacer bien para triunfar en este negocio: ubicación, precio, rapidez, especialización, servicio, innovación? Explique cómo cumplirá la empresa cada uno de esos factores.</p>' ||
 '<p>Describa también lo que dificulta la entrada de nuevas empresas (inversión necesaria, permisos, conocimientos técnicos, acceso a los clientes o a los proveedores) y cómo va a superarlo usted.</p>'),

(12, 4, 5, 0, 'Análisis DAFO', 21, 0, 0,
 '<p>Resuma en cuatro listas breves lo que ha aprendido: debilidades y fortalezas, que son internas y dependen de la empresa, y amenazas y oportunidades, que vienen del mercado y del entorno.</p>' ||
 '<p>Después saque conclusiones: ¿cómo aprovechará sus fortalezas para beneficiarse de las oportunidades? ¿Qué hará para corregir sus debilidades y defenderse de las amenazas? Las respuestas son la base de la estrategia comercial del capítulo siguiente.</p>'),

(13, 5, 0, 0, 'Plan de marketing', 22, 0, 0,
 '<p>El plan de marketing explica cómo conseguirá la empresa sus clientes y sus ventas: qué ofrecerá, a qué precio, por qué canales y cómo lo dará a conocer.</p>' ||
 '<p>Cada decisión debe ser coherente con los segmentos de clientes elegidos y con el análisis de la competencia, y las ventas previstas al final del capítulo deben poder justificarse con las acciones que describa en él.</p>'),

(14, 5, 1, 0, 'Objetivos comerciales', 23, 0, 0,
 '<p>Fije los objetivos comerciales de cada año del plan: ventas en unidades y en dinero, número de clientes, clientes que repiten, cuota de mercado, zonas o segmentos a los que llegará.</p>' ||
 '<p>¿Son realistas frente al tamaño del mercado y a lo que venden empresas parecidas? ¿Qué recursos necesita para conseguirlos: personal comercial, presupuesto de promoción, nuevos canales?</p>'),

(15, 5, 2, 0, 'Estrategia y posicionamiento', 28, 0, 0,
 '<p>Explique cómo quiere que le vean los clientes frente a la competencia: el más económico, el de más calidad, el más especializado, el más cercano, el más rápido. Esa posición debe ser creíble y difícil de imitar.</p>' ||
 '<p>¿Cuál es su propuesta de valor, dicha en una frase? ¿A qué segmentos de clientes dará prioridad y por qué? ¿Qué nombre comercial e imagen usará la empresa?</p>'),

(16, 5, 3, 0, 'Productos y servicios', 24, 0, 0,
 '<p>Presente la gama de productos y servicios de la empresa: qué incluye cada uno, qué necesidad cubre y qué lo diferencia de lo que ofrece la competencia.</p>' ||
 '<p>¿Qué productos son los principales por ventas o por margen? ¿Qué servicios complementarios ofrecerá (instalación, garantía, mantenimiento, asesoramiento)? ¿Cómo evolucionará la gama en los próximos años?</p>' ||
 '<p>Cada producto o servicio que dé de alta en «Datos básicos» tendrá su propio apartado dentro de este, con su nombre, para que lo describa en detalle.</p>'),

(17, 5, 4, 0, 'Política de precios', 29, 0, 0,
 '<p>Explique cómo ha fijado los precios de venta: a partir de los costes y del margen que necesita, de los precios de la competencia o de lo que el cliente está dispuesto a pagar.</p>' ||
 '<p>¿Qué margen deja cada producto? ¿Habrá descuentos, ofertas de lanzamiento o precios distintos por canal, zona o tipo de cliente? ¿Qué formas y plazos de cobro ofrecerá? ¿Cómo evolucionarán los precios en los años del plan?</p>' ||
 '<p>Los precios, costes y plazos de la pantalla «Precios y stock» son los que el programa usa para calcular márgenes y tesorería: compruebe que coinciden con lo que explica aquí.</p>'),

(18, 5, 5, 0, 'Canales de distribución', 26, 0, 0,
 '<p>Describa cómo llegarán los productos y servicios a los clientes: venta directa en tienda o a domicilio, comercio electrónico, distribuidores, mayoristas, agentes comerciales, franquicias.</p>' ||
 '<p>¿Por qué ha elegido esos canales? ¿Qué coste y qué margen tiene cada uno? ¿Qué parte de las ventas espera de cada canal y cómo controlará el servicio que prestan los intermediarios?</p>' ||
 '<p>Cada canal que dé de alta en «Datos básicos» tendrá su propio apartado dentro de este, con su nombre, para que lo describa en detalle.</p>'),

(19, 5, 6, 0, 'Promoción y comunicación', 30, 0, 0,
 '<p>Explique cómo dará a conocer la empresa y sus productos y cómo animará a los clientes a comprar: publicidad, página web y redes sociales, posicionamiento en buscadores, ferias, relaciones públicas, visitas comerciales, promociones y programas de fidelización.</p>' ||
 '<p>¿Qué mensaje quiere transmitir y a quién? ¿Qué acciones hará antes de abrir y cuáles cada año? ¿Cuánto costará cada una y cómo medirá sus resultados? Incluya ese presupuesto en la pantalla «Gastos», en el grupo de publicidad y promoción.</p>'),

(20, 5, 7, 0, 'Atención al cliente y servicio posventa', 31, 0, 0,
 '<p>Describa cómo atenderá a los clientes antes, durante y después de la venta: horarios, formas de contacto, plazos de entrega, garantías, devoluciones y tratamiento de las reclamaciones.</p>' ||
 '<p>¿Cómo sabrá si sus clientes están satisfechos? ¿Qué hará para que vuelvan a comprar y le recomienden?</p>'),

(21, 5, 8, 0, 'Previsión de ventas', 32, 0, 0,
 '<p>Explique y justifique las ventas previstas de cada producto: mes a mes el primer año y año a año después. Parta de datos que pueda defender: clientes potenciales, capacidad de producción o de atención, ventas de negocios parecidos, pedidos ya comprometidos.</p>' ||
 '<p>¿Cómo ha tenido en cuenta la estacionalidad y el tiempo que tardará en darse a conocer? ¿Qué ocurriría con unas ventas más prudentes?</p>' ||
 '<p>Con «Insertar datos» puede incluir aquí las tablas de previsión de ventas, y con «Insertar gráfico» su evolución; se actualizan solas cuando cambian los datos del plan.</p>'),

(22, 6, 0, 0, 'Plan de operaciones', 33, 0, 0,
 '<p>Describa cómo funcionará la empresa en el día a día para fabricar sus productos o prestar sus servicios: dónde, con qué medios, con qué proveedores y con qué controles.</p>' ||
 '<p>Este capítulo justifica buena parte de las inversiones y de los gastos que aparecen en el plan económico-financiero.</p>'),

(23, 6, 1, 0, 'Localización e instalaciones', 34, 0, 0,
 '<p>¿Dónde se ubicará la empresa y por qué allí: cercanía a los clientes o a los proveedores, comunicaciones, coste, imagen? Describa el local o las instalaciones: superficie, distribución, estado, obras necesarias, compra o alquiler y coste.</p>' ||
 '<p>Enumere la maquinaria, el mobiliario, los equipos informáticos y los vehículos que necesita, con su coste y los presupuestos obtenidos. Estas cifras deben coincidir con las de la pantalla «Inversiones».</p>'),

(24, 6, 2, 0, 'Procesos de producción o de servicio', 35, 0, 0,
 '<p>Explique paso a paso cómo se fabrica el producto o se presta el servicio, desde el pedido del cliente hasta la entrega y el cobro.</p>' ||
 '<p>¿Qué capacidad de producción o de atención tendrá la empresa y qué hará si la demanda la supera? ¿Qué hará la propia empresa y qué encargará a otras (subcontratación)? ¿Qué tecnología y qué sistemas de gestión usará?</p>'),

(25, 6, 3, 0, 'Aprovisionamiento y proveedores', 36, 0, 0,
 '<p>Indique qué materias primas, mercancías o servicios necesita comprar y quiénes serán sus principales proveedores.</p>' ||
 '<p>¿Qué precios, plazos de entrega y formas de pago ha negociado? ¿Depende de un solo proveedor? ¿Qué existencias mantendrá y cómo las controlará? Los plazos de pago y los días de almacén de la pantalla «Precios y stock» deben reflejar estas condiciones.</p>'),

(26, 6, 4, 0, 'Calidad, seguridad y medio ambiente', 37, 0, 0,
 '<p>Describa cómo garantizará la calidad de sus productos y servicios: controles, normas o certificaciones que aplicará.</p>' ||
 '<p>¿Qué medidas de prevención de riesgos laborales, seguridad alimentaria o protección de datos exige su actividad? ¿Cómo reducirá su impacto en el medio ambiente (residuos, consumo de energía, transporte)?</p>'),

(27, 7, 0, 0, 'Organización y recursos humanos', 38, 0, 0,
 '<p>Presente la organización de la empresa: quién hace qué, quién depende de quién y cómo crecerá la plantilla durante los años del plan.</p>' ||
 '<p>Las personas, los sueldos y los costes sociales de la pantalla «Personal» son los que el programa usa para calcular los gastos de personal; este capítulo debe explicarlos.</p>'),

(28, 7, 1, 0, 'Organigrama y puestos de trabajo', 45, 0, 0,
 '<p>Dibuje o describa el organigrama de la empresa, con sus departamentos y puestos de trabajo, incluidos los de los promotores.</p>' ||
 '<p>Para cada puesto indique sus funciones, la formación y la experiencia que requiere, su jornada y cuándo se cubrirá. ¿Qué tareas encargará a profesionales externos (contabilidad, asesoría fiscal y laboral, limpieza, informática)?</p>'),

(29, 7, 2, 0, 'Selección, formación y retribución', 46, 0, 0,
 '<p>¿Cómo encontrará y seleccionará al personal? ¿Qué tipo de contrato ofrecerá y qué normas laborales del sector debe cumplir? ¿Qué sueldos pagará y cómo evolucionarán?</p>' ||
 '<p>Explique también cómo formará y motivará al equipo: acogida de los nuevos empleados, formación continua, incentivos por objetivos, posibilidades de promoción.</p>'),

(30, 8, 0, 0, 'Forma jurídica y trámites', 47, 0, 0,
 '<p>Indique la forma jurídica elegida (empresario individual o autónomo, sociedad limitada, sociedad anónima, cooperativa, sociedad laboral, comunidad de bienes) y explique por qué: número de socios, capital mínimo, responsabilidad ante las deudas, fiscalidad, imagen ante clientes y bancos.</p>' ||
 '<p>Enumere los trámites de constitución y puesta en marcha con su coste y su plazo: certificación del nombre, escritura e inscripción en el Registro Mercantil, alta en Hacienda y en la Seguridad Social, licencias municipales, registros sanitarios o industriales, marcas y patentes. Anote esos costes en la pantalla «Gastos», en el grupo de gastos de constitución.</p>' ||
 '<p>Si hay varios socios, resuma los acuerdos principales entre ellos: aportaciones, reparto de funciones y de beneficios, y qué ocurrirá si alguno quiere salir.</p>'),

(31, 9, 0, 0, 'Plan económico-financiero', 48, 0, 0,
 '<p>Este capítulo traduce a números todo lo anterior y demuestra si el proyecto es viable. El programa calcula las tablas a partir de los datos que introduzca en las pantallas del apartado «Datos»; aquí debe presentarlas y comentarlas.</p>' ||
 '<p>Con «Insertar datos» e «Insertar gráfico» puede incluir en cada apartado las tablas y los gráficos del plan, que se actualizan solos cuando cambian los datos. Explique las hipótesis en que se basan las cifras y lo que significan los resultados.</p>'),

(32, 9, 1, 0, 'Plan de inversiones', 49, 0, 0,
 '<p>Presente las inversiones necesarias para poner en marcha la empresa y las previstas en los años siguientes: local y obras, maquinaria, mobiliario, equipos informáticos, vehículos, aplicaciones, traspasos, fianzas.</p>' ||
 '<p>¿Por qué es necesaria cada inversión y cómo ha calculado su importe? ¿Cuántos años de vida útil tiene cada bien? Inserte la tabla «Inversiones en Inmovilizado» y, si lo desea, el cuadro de amortización de cada inversión.</p>'),

(33, 9, 2, 0, 'Plan de financiación', 54, 0, 0,
 '<p>Explique cómo se pagarán las inversiones y los gastos del arranque hasta que el negocio genere dinero suficiente: aportaciones de los socios, préstamos, subvenciones y otras fuentes.</p>' ||
 '<p>¿Qué condiciones tiene cada préstamo (importe, plazo, interés, garantías)? ¿Qué subvenciones ha solicitado y cuándo espera cobrarlas? Inserte la tabla «Necesidades y Fuentes de Financiación» y el cuadro de amortización de cada préstamo.</p>'),

(34, 9, 3, 0, 'Cuenta de resultados previsional', 55, 0, 0,
 '<p>Inserte la «Cuenta de Resultados» y comente su evolución: ventas, margen bruto, gastos de personal y de funcionamiento, amortizaciones, gastos financieros e impuestos.</p>' ||
 '<p>¿En qué año obtiene beneficios la empresa? ¿Qué partidas pesan más entre los gastos? ¿Cuánto necesita vender para cubrir todos sus costes (punto de equilibrio)? ¿Qué pasaría con el resultado si las ventas fueran un 20 % menores?</p>'),

(35, 9, 4, 0, 'Previsión de tesorería', 56, 0, 0,
 '<p>Un negocio con beneficios puede cerrar por falta de liquidez. Inserte las previsiones de tesorería del primer año, mes a mes, y la anual, y compruebe que la caja nunca queda en negativo.</p>' ||
 '<p>¿En qué meses necesita más dinero? ¿Cómo influyen los plazos de cobro a clientes y de pago a proveedores? Si el saldo es negativo en algún mes, explique cómo lo cubrirá: más capital, un préstamo, una línea de crédito o plazos distintos.</p>'),

(36, 9, 5, 0, 'Balance previsional', 57, 0, 0,
 '<p>Inserte el «Balance de Situación» y los gráficos de la estructura del activo y del pasivo. Si presenta el plan a un banco, añada el «Balance (modelo abreviado)», con los epígrafes de las cuentas anuales que el banco está acostumbrado a leer.</p>' ||
 '<p>Comente cómo evolucionan el patrimonio de la empresa, sus deudas y su liquidez: ¿puede pagar las deudas a corto plazo con su activo corriente? ¿Crecen los fondos propios con los beneficios que no se reparten?</p>'),

(37, 9, 6, 0, 'Análisis de ratios y rentabilidad', 58, 0, 0,
 '<p>Inserte el «Análisis de Ratios» y explique los más significativos: liquidez, endeudamiento, rentabilidad económica y financiera, margen sobre ventas. Para pedir un préstamo, inserte también los «Ratios para la financiación»: la cobertura del servicio de la deuda, el fondo de maniobra, los plazos de cobro y de pago y la aportación de los socios.</p>' ||
 '<p>¿Qué rentabilidad obtienen los socios por el capital invertido y en cuántos años lo recuperan? ¿Cómo son estos ratios frente a los habituales del sector? Las entidades financieras miran sobre todo la capacidad de devolver los préstamos.</p>'),

(38, 10, 0, 0, 'Calendario de puesta en marcha', 59, 0, 0,
 '<p>Ordene en el tiempo las tareas necesarias para empezar a funcionar: constitución de la empresa, financiación, obras, compra de equipos, permisos, contratación, campaña de lanzamiento y apertura.</p>' ||
 '<p>¿Qué tareas dependen de otras y cuáles pueden retrasar la apertura? Un calendario mes a mes ayuda a comprobar que el plan es realista. La pantalla «Planning anual» muestra en un calendario la financiación, las inversiones y los gastos previstos.</p>'),

(39, 11, 0, 0, 'Riesgos y plan de contingencia', 60, 0, 0,
 '<p>Identifique los principales riesgos del proyecto: ventas menores o más lentas de lo previsto, retrasos en la apertura, subidas de costes, impagos de clientes, pérdida de un proveedor o de una persona clave, cambios en las normas.</p>' ||
 '<p>Para cada riesgo, ¿qué probabilidad tiene, cuánto afectaría a las cuentas y qué hará para evitarlo o reducirlo? Pruebe también un escenario pesimista: ¿seguiría siendo viable la empresa?</p>'),

(40, 12, 0, 0, 'Conclusiones', 61, 0, 0,
 '<p>Valore la viabilidad del proyecto a la vista de todo lo anterior: comercial (hay clientes suficientes), técnica (puede producir o prestar el servicio), económica (obtiene beneficios) y financiera (no le falta liquidez).</p>' ||
 '<p>Recuerde los puntos fuertes del proyecto y el compromiso de los promotores. Si presenta el plan para pedir financiación o apoyo, termine diciendo con claridad qué solicita.</p>'),

(41, 13, 0, 0, 'Anexos', 62, 0, 0,
 '<p>Reúna aquí los documentos que respaldan el plan y alargarían demasiado los capítulos: currículos de los promotores, presupuestos de proveedores, planos del local, estudios de mercado, cartas de intención de clientes, contratos o precontratos, fotografías y fichas técnicas de los productos.</p>');
