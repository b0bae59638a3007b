-- Rows of the template plan "Defecto.dat". The tables themselves come from the program's
-- schema; the build adds the Versión row. Chapter texts are UTF-8 HTML.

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

INSERT INTO "TipoFinanciación" ("IdTipoFinanciación", "Nombre") VALUES
  (1, 'Préstamo'), (2, 'Capital social'), (3, 'Subvención');

INSERT INTO "TipoInversión" ("IdTipoInversión", "Nombre") VALUES
  (1, 'Inmovilizado intangible'), (2, 'Inmovilizado material'),
  (3, 'Inversiones inmobiliarias'), (4, 'Inversiones financieras a L/P');

INSERT INTO "GrupoGasto" ("IdGrupoGasto", "Nombre") VALUES
  (1, 'Gastos de constitución'), (2, 'Arrendamientos'), (3, 'Suministros'),
  (4, 'Servicios profesionales'), (5, 'Publicidad y promoción'), (6, 'Otros gastos');

INSERT INTO "Periodicidad" ("IdPeriodicidad", "Nombre", "Dias", "Meses", "Años") VALUES
  (1, 'Pago único', 0, 0, 0), (2, 'Mensual', 0, 1, 0), (3, 'Bimestral', 0, 2, 0),
  (4, 'Semanal', 7, 0, 0), (5, 'Quincenal', 15, 0, 0), (6, 'Semestral', 0, 6, 0),
  (7, 'Anual', 0, 0, 1), (8, 'Trimestral', 0, 3, 0);

INSERT INTO "Font" ("IdFont", "Name", "Size", "Color", "Bold", "Italic", "Underline", "StrikeOut") VALUES
  (1, 'Arial', 10, 0, 0, 0, 0, 0),
  (2, 'Arial', 16, 0, 1, 0, 0, 0),
  (3, 'Arial', 14, 0, 1, 0, 0, 0),
  (4, 'Arial', 12, 0, 1, 0, 0, 0),
  (5, 'Arial', 10, 0, 0, 1, 0, 0),
  (6, 'Arial', 9, 0, 0, 0, 0, 0),
  (7, 'Arial', 8, 0, 0, 0, 0, 0);

-- The outline of a business plan. Chapter 3 takes the market segments as its sub-chapters;
-- 16 (products) and 18 (channels) take theirs as sub-sub-chapters.
INSERT INTO "Capítulo" ("IdCapítulo", "Capítulo", "SubCapítulo", "SubSubCapítulo", "Título", "TextoRVF", "Página", "Tipo", "AyudaRápida") VALUES
  (1, 1, 0, 0, 'Resumen ejecutivo', '<p>Describa en pocas líneas la idea de negocio, el mercado al que se dirige, el equipo promotor, la inversión necesaria y los resultados que espera obtener.</p>', 0, 0, 1),
  (2, 2, 0, 0, 'El proyecto y los promotores', '<p>Presente el proyecto: qué hará la empresa, por qué y quién está detrás de ella.</p>', 0, 0, 2),
  (3, 3, 0, 0, 'Análisis del mercado', '<p>Describa el mercado y los segmentos de clientes a los que se dirige. Cada segmento que defina en los datos del plan tendrá su propio apartado en este capítulo.</p>', 0, 0, 3),
  (4, 2, 1, 0, 'Origen de la idea', '<p>Explique cómo surgió la idea y qué necesidad del mercado cubre.</p>', 0, 0, 2),
  (5, 2, 2, 0, 'Los promotores', '<p>Indique la formación, la experiencia y el papel de cada promotor en la empresa.</p>', 0, 0, 2),
  (6, 2, 3, 0, 'Misión, visión y objetivos', '<p>Formule la misión de la empresa, su visión a largo plazo y los objetivos concretos de los primeros años.</p>', 0, 0, 2),
  (7, 4, 0, 0, 'Entorno y competencia', '<p>Analice el entorno en el que operará la empresa y a sus competidores.</p>', 0, 0, 4),
  (8, 4, 1, 0, 'Análisis del entorno', '<p>Factores económicos, legales, tecnológicos y sociales que influyen en el negocio.</p>', 0, 0, 4),
  (9, 4, 2, 0, 'La competencia', '<p>Quiénes son los competidores, qué ofrecen, a qué precios y cuáles son sus puntos fuertes y débiles.</p>', 0, 0, 4),
  (10, 4, 3, 0, 'Análisis DAFO', '<p>Debilidades, amenazas, fortalezas y oportunidades del proyecto.</p>', 0, 0, 4),
  (11, 5, 0, 0, 'Plan de marketing', '<p>Explique cómo llegará la empresa a sus clientes.</p>', 0, 0, 5),
  (12, 5, 1, 0, 'Estrategia comercial', '<p>Posicionamiento, propuesta de valor y objetivos comerciales.</p>', 0, 0, 5),
  (13, 5, 2, 0, 'Política de precios', '<p>Cómo se fijan los precios y cómo evolucionarán.</p>', 0, 0, 5),
  (14, 5, 3, 0, 'Promoción y comunicación', '<p>Acciones de publicidad, promoción y comunicación previstas y su coste.</p>', 0, 0, 5),
  (15, 5, 4, 0, 'Previsión de ventas', '<p>Justifique las ventas previstas para cada producto y año.</p>', 0, 0, 5),
  (16, 5, 5, 0, 'Productos y servicios', '<p>Describa los productos y servicios que ofrecerá. Cada producto que defina en los datos del plan tendrá su propio apartado.</p>', 0, 0, 5),
  (17, 5, 6, 0, 'Atención al cliente', '<p>Servicio posventa, garantías y atención al cliente.</p>', 0, 0, 5),
  (18, 5, 7, 0, 'Canales de distribución', '<p>Cómo llegarán los productos al cliente. Cada canal que defina en los datos del plan tendrá su propio apartado.</p>', 0, 0, 5),
  (19, 6, 0, 0, 'Plan de operaciones', '<p>Describa cómo funcionará la empresa en el día a día.</p>', 0, 0, 6),
  (20, 6, 1, 0, 'Instalaciones y equipamiento', '<p>Local, maquinaria, equipos y su coste.</p>', 0, 0, 6),
  (21, 6, 2, 0, 'Proveedores y aprovisionamiento', '<p>Principales proveedores, condiciones de compra y gestión de existencias.</p>', 0, 0, 6),
  (22, 7, 0, 0, 'Organización y recursos humanos', '<p>Estructura de la empresa, puestos de trabajo y política de personal.</p>', 0, 0, 7),
  (23, 8, 0, 0, 'Forma jurídica y trámites', '<p>Forma jurídica elegida, motivos y trámites de constitución.</p>', 0, 0, 8),
  (24, 9, 0, 0, 'Plan económico-financiero', '<p>Inversiones, financiación, previsión de resultados, tesorería y balance de los años del plan.</p>', 0, 0, 9),
  (25, 10, 0, 0, 'Conclusiones', '<p>Valore la viabilidad del proyecto a la vista de los capítulos anteriores.</p>', 0, 0, 10);
