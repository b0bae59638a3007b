-- The sample plan "Qvo Moda.vtx": a small fashion shop in Valencia with a street shop and an
-- online shop, planned over three years from January 2027. It is built on top of the template's
-- rows (defecto.sql) by veltaro-mkplan.
--
-- The rows below hold everything the data rules would have made while a person typed the plan
-- in: the sales rows of every price (one per product and channel, year 1 only, since sales
-- grow by a yearly percentage), the yearly evolution rows of prices, sales, expenses and
-- departments, the staff rows of every position, the chapters of products, segments and
-- channels, and the loan's instalment. The sample-plan test checks that the rules would add
-- nothing to them.
--
-- Amounts are money columns: ten-thousandths of a euro (19,00 € is 190000).

UPDATE "Empresa" SET
  "Nombre" = 'Qvo Moda',
  "Título" = 'Plan de empresa de Qvo Moda',
  "Autor" = 'Lucía Ferrer y Marcos Gil',
  "Mes" = 1, "Año" = 2027, "AñosPlan" = 3,
  "Ciudad" = 'Valencia',
  "PagasExtra" = 2, "SSEmpresa" = 30, "IRPF" = 12,
  "ImpuestoSociedad" = 25, "GastosFinancieros" = 0.6, "IVA" = 21,
  "BeneficioRepartir" = 0, "EvoluciónSueldos" = 2.5,
  "PreciosPor" = 'C', "VentasPor" = '1', "PersonalAnual" = 0,
  "DecimalesUnidades" = 0, "DecimalesMoneda" = 0, "SimboloMoneda" = 1, "DevMensualIVA" = 0,
  "Descripción" = 'Tienda de moda femenina y masculina con venta en local a pie de calle y tienda online.';

-- Channels and segments, with the chapters the data rules give them: channels are
-- sub-sub-chapters of "Canales de distribución" (5.5), segments sub-chapters of "El mercado y
-- los clientes" (3), numbered by their order.
INSERT INTO "Capítulo" ("IdCapítulo", "Capítulo", "SubCapítulo", "SubSubCapítulo", "Título",
  "AyudaRápida", "Página", "Tipo", "TextoRVF") VALUES
  (42, 5, 5, 1, 'Tienda', 27, 0, 0,
   '<p>El local, de 95 m² en la calle Sueca del barrio de Ruzafa, abre de lunes a sábado de 10:00 a 20:30. Es el canal principal: en él se venderá cerca del 80 % de la mercancía el primer año.</p>'),
  (43, 5, 5, 2, 'Tienda online', 27, 0, 0,
   '<p>La tienda online ofrece el mismo surtido con envío en 48 horas a toda la península. Los precios son algo más bajos que en el local y el envío se incluye en el coste de cada prenda.</p>'),
  (44, 3, 1, 0, 'Mujer de 25 a 45 años', 13, 0, 0,
   '<p>Clientas que buscan prendas actuales, de calidad media y a buen precio, y que valoran el trato personal y el asesoramiento. Son el grueso de la clientela del barrio.</p>'),
  (45, 3, 2, 0, 'Hombre de 25 a 45 años', 13, 0, 0,
   '<p>Un público más pequeño pero fiel, que compra sobre todo vaqueros, camisetas y complementos, y que usa cada vez más la tienda online.</p>');

INSERT INTO "Canal" ("IdCanal", "Nombre", "IdCapítulo", "Orden") VALUES
  (1, 'Tienda', 42, 1),
  (2, 'Tienda online', 43, 2);

-- The market of each segment in the shop's area, in euros a year, and its yearly change.
INSERT INTO "Segmento" ("IdSegmento", "Nombre", "Valor", "VarAnual", "IdCapítulo", "Orden") VALUES
  (1, 'Mujer de 25 a 45 años', 18500000000, 3, 44, 1),
  (2, 'Hombre de 25 a 45 años', 9200000000, 2, 45, 2);

-- Products, with their chapters under "Productos y servicios" (5.3). Accessories are planned
-- as sales amounts, the rest in units.
INSERT INTO "Capítulo" ("IdCapítulo", "Capítulo", "SubCapítulo", "SubSubCapítulo", "Título",
  "AyudaRápida", "Página", "Tipo", "TextoRVF") VALUES
  (46, 5, 3, 1, 'Camisetas y tops', 25, 0, 0,
   '<p>Básicos de algodón orgánico y tops de temporada. Es el producto de más rotación y el que atrae a la clienta a la tienda.</p>'),
  (47, 5, 3, 2, 'Vestidos', 25, 0, 0,
   '<p>Vestidos de diseño propio fabricados en talleres de la Comunidad Valenciana, con dos colecciones al año.</p>'),
  (48, 5, 3, 3, 'Vaqueros', 25, 0, 0,
   '<p>Pantalones vaqueros de dos marcas europeas, con arreglos de bajos gratuitos en la tienda.</p>'),
  (49, 5, 3, 4, 'Complementos', 25, 0, 0,
   '<p>Bolsos, cinturones, pañuelos y bisutería. Se planifican por importe vendido, porque el surtido cambia cada pocas semanas.</p>');

INSERT INTO "Producto" ("IdProducto", "Nombre", "Valor", "VarAnual", "IdCapítulo", "EnImportes", "Orden") VALUES
  (1, 'Camisetas y tops', NULL, NULL, 46, 0, 1),
  (2, 'Vestidos', NULL, NULL, 47, 0, 2),
  (3, 'Vaqueros', NULL, NULL, 48, 0, 3),
  (4, 'Complementos', NULL, NULL, 49, 1, 4);

-- Prices by channel (net of VAT). Suppliers are paid at 30 or 60 days; shop and online
-- customers pay at once. About a month of sales is kept in stock.
INSERT INTO "Precio" ("IdPrecio", "IdProducto", "IdCanal", "IdZona", "IdSegmento", "Compra", "Venta",
  "IVA", "StockInicial", "PeriodoPago", "PeriodoCobro", "PerMedAlmacen") VALUES
  (1, 1, 1, NULL, NULL, 75000, 190000, 21, 120, 30, 0, 30),
  (2, 1, 2, NULL, NULL, 75000, 175000, 21, 40, 30, 0, 30),
  (3, 2, 1, NULL, NULL, 190000, 490000, 21, 50, 60, 0, 30),
  (4, 2, 2, NULL, NULL, 190000, 450000, 21, 15, 60, 0, 30),
  (5, 3, 1, NULL, NULL, 215000, 550000, 21, 45, 60, 0, 30),
  (6, 3, 2, NULL, NULL, 215000, 520000, 21, 12, 60, 0, 30),
  (7, 4, 1, NULL, NULL, 88000, 220000, 21, 80, 30, 0, 30),
  (8, 4, 2, NULL, NULL, 88000, 200000, 21, 0, 30, 0, 30);

-- Online sales carry the shipping and packing of each item.
INSERT INTO "Coste" ("IdCoste", "IdPrecio", "Nombre", "Importe") VALUES
  (1, 2, 'Envío y embalaje', 21000),
  (2, 4, 'Envío y embalaje', 26000),
  (3, 6, 'Envío y embalaje', 26000),
  (4, 8, 'Envío y embalaje', 18000);

-- Prices rise 3 % a year with the same margin.
INSERT INTO "EvoluciónPrecio" ("IdPrecio", "Año", "Procentaje", "PorcentajeMargenBruto")
SELECT "IdPrecio", "Año", 3, 0 FROM "Precio", (SELECT 2 AS "Año" UNION ALL SELECT 3);

-- First-year sales by month: units, or euros for accessories. Spring and the Christmas season
-- sell most; summer and January have their sales.
INSERT INTO "Venta" ("IdVenta", "IdProducto", "IdCanal", "IdZona", "IdSegmento", "Año",
  "Mes1", "Mes2", "Mes3", "Mes4", "Mes5", "Mes6", "Mes7", "Mes8", "Mes9", "Mes10", "Mes11", "Mes12") VALUES
  (1, 1, 1, NULL, NULL, 1, 110, 130, 170, 190, 230, 250, 280, 240, 200, 190, 220, 320),
  (2, 1, 2, NULL, NULL, 1, 25, 30, 38, 48, 60, 66, 72, 60, 54, 60, 84, 130),
  (3, 2, 1, NULL, NULL, 1, 36, 42, 54, 72, 90, 100, 96, 72, 60, 54, 66, 108),
  (4, 2, 2, NULL, NULL, 1, 10, 12, 17, 22, 26, 30, 30, 22, 18, 18, 26, 48),
  (5, 3, 1, NULL, NULL, 1, 42, 42, 48, 48, 42, 36, 36, 36, 54, 60, 66, 90),
  (6, 3, 2, NULL, NULL, 1, 10, 10, 12, 12, 11, 10, 10, 10, 14, 17, 22, 34),
  (7, 4, 1, NULL, NULL, 1, 1100, 1200, 1450, 1550, 1800, 1900, 2050, 1800, 1550, 1550, 1900, 3100),
  (8, 4, 2, NULL, NULL, 1, 240, 260, 310, 360, 420, 460, 480, 420, 360, 380, 500, 840);

-- The shop grows 12 % and 8 % in its second and third years, the online shop 25 % and 20 %.
INSERT INTO "EvoluciónVenta" ("IdVenta", "Año", "Porcentaje") VALUES
  (1, 2, 12), (1, 3, 8), (2, 2, 25), (2, 3, 20),
  (3, 2, 12), (3, 3, 8), (4, 2, 25), (4, 3, 20),
  (5, 2, 12), (5, 3, 8), (6, 2, 25), (6, 3, 20),
  (7, 2, 12), (7, 3, 8), (8, 2, 25), (8, 3, 20);

-- Running expenses (template groups: 1 incorporation, 2 rent, 3 supplies, 4 professional
-- services, 5 advertising, 6 insurance, 7 repairs, 8 other). Periodicity: 1 once, 2 monthly,
-- 7 yearly, 8 quarterly.
INSERT INTO "Gasto" ("IdGasto", "IdGrupoGasto", "IdPeriodicidad", "Nombre", "Importe", "IVA", "Mes", "PlazoPago") VALUES
  (1, 1, 1, 'Constitución de la sociedad', 8500000, 21, 1, 0),
  (2, 1, 1, 'Licencia de apertura', 4200000, 0, 1, 0),
  (3, 2, 2, 'Alquiler del local', 14000000, 21, 1, 0),
  (4, 3, 2, 'Luz y agua', 1900000, 21, 1, 30),
  (5, 4, 2, 'Gestoría y asesoría laboral', 1350000, 21, 1, 0),
  (6, 5, 1, 'Campaña de apertura', 25000000, 21, 1, 30),
  (7, 5, 2, 'Publicidad en redes sociales', 3500000, 21, 1, 0),
  (8, 6, 7, 'Seguro multirriesgo del comercio', 6400000, 0, 1, 0),
  (9, 7, 8, 'Mantenimiento del local', 1800000, 21, 3, 30),
  (10, 8, 2, 'Teléfono e internet', 650000, 21, 1, 0),
  (11, 8, 2, 'Plataforma de la tienda online', 490000, 21, 1, 0);

-- Recurring expenses rise each further year of the plan: rent with the lease's 3 %, the rest 2 %.
INSERT INTO "EvoluciónGasto" ("IdGasto", "Año", "Porcentaje") VALUES
  (3, 2, 3), (3, 3, 3),
  (4, 2, 2), (4, 3, 2),
  (5, 2, 2), (5, 3, 2),
  (7, 2, 2), (7, 3, 2),
  (8, 2, 2), (8, 3, 2),
  (9, 2, 2), (9, 3, 2),
  (10, 2, 2), (10, 3, 2),
  (11, 2, 2), (11, 3, 2);

-- Staff in two departments; gross monthly salaries, the company's social security and
-- withholding rates. A shop assistant reinforces the summer and Christmas sales.
INSERT INTO "Departamento" ("IdDepartamento", "Nombre") VALUES
  (1, 'Tienda'),
  (2, 'Tienda online y compras');

INSERT INTO "EvoluciónPersonal" ("IdDepartamento", "Año", "Porcentaje") VALUES
  (1, 2, 2.5), (1, 3, 2.5),
  (2, 2, 2.5), (2, 3, 2.5);

INSERT INTO "Posición" ("IdPosición", "IdDepartamento", "Nombre", "SueldoBruto", "SSEmpresa", "IRPF") VALUES
  (1, 1, 'Encargada de tienda', 15500000, NULL, NULL),
  (2, 1, 'Dependiente/a', 12800000, NULL, NULL),
  (3, 2, 'Responsable de compras y tienda online', 16500000, NULL, NULL);

INSERT INTO "Personal" ("IdPersonal", "IdDepartamento", "IdPosición", "Año",
  "Mes1", "Mes2", "Mes3", "Mes4", "Mes5", "Mes6", "Mes7", "Mes8", "Mes9", "Mes10", "Mes11", "Mes12") VALUES
  (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (2, 1, 2, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1),
  (3, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- Funding: the partners' capital, a five-year loan at 5,5 % (its instalment as the data rules
-- compute it: 764,0465 €) and a grant for new businesses that follows the depreciation of the
-- shop's refurbishment.
INSERT INTO "Financiación" ("IdFinanciación", "IdTipoFinanciación", "Concepto", "Importe", "Mes",
  "Plazo", "Interés", "Cuota") VALUES
  (1, 2, 'Aportación de los socios', 300000000, 1, 0, 0, 0),
  (2, 1, 'Préstamo ICO emprendedores', 400000000, 1, 60, 5.5, 7640465),
  (3, 3, 'Ayuda a la creación de empresas', 80000000, 5, 0, 0, 0);

-- Investments: the shop's refurbishment (paid in three months), furniture, computers and till,
-- the online shop's development and the lease deposit.
INSERT INTO "Inversión" ("IdInversión", "IdFinanciación", "IdTipoInversión", "Concepto", "Importe",
  "IVA", "Mes", "FormaPago", "Amortización") VALUES
  (1, 3, 2, 'Reforma y decoración del local', 260000000, 21, 1, 3, 10),
  (2, NULL, 2, 'Mobiliario y probadores', 120000000, 21, 1, 1, 10),
  (3, NULL, 2, 'Equipos informáticos y TPV', 32000000, 21, 1, 1, 25),
  (4, NULL, 1, 'Desarrollo de la tienda online', 45000000, 21, 2, 2, 25),
  (5, NULL, 4, 'Fianza del local', 28000000, 0, 1, 1, 0);

-- The plan's own text for every chapter of the template. The economic and financial chapters
-- link the statements and their charts as pictures named "veltaro:Tabla<id>" or
-- "veltaro:Grafico<id>" (<img src="veltaro:Tabla7"> is the income statement, Tabla282 the
-- schedule of loan 2), which the editor and the report draw afresh from the plan's figures.
UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Qvo Moda es una tienda de moda para mujer y hombre de 25 a 45 años en el barrio de Ruzafa, en Valencia, con una tienda online que amplía su alcance a toda la península. Abrirá en enero de 2027 como sociedad limitada de sus dos socias y socios fundadores, Lucía Ferrer y Marcos Gil.</p>' ||
  '<p>La propuesta es sencilla: prendas actuales de calidad media a buen precio, una colección propia de vestidos fabricados en talleres valencianos y el asesoramiento personal que las grandes cadenas no ofrecen. El local, de 95 m² a pie de calle, concentrará cerca del 80 % de las ventas del primer año; la tienda online, el resto, con un crecimiento más rápido.</p>' ||
  '<p>La inversión inicial es de 48.500 € más IVA. Se financia con 30.000 € de los socios, un préstamo ICO de 40.000 € a cinco años y una ayuda de 8.000 € a la creación de empresas, que cubren también el stock inicial y los primeros meses de actividad.</p>' ||
  '<p>Se prevén unas ventas de unos 183.000 € el primer año, 216.000 € el segundo y 247.000 € el tercero, con un margen bruto del 58 %. La empresa obtiene beneficios desde el primer ejercicio y la tesorería no baja en ningún mes de 11.000 €, de modo que puede atender con holgura la cuota mensual del préstamo, de 764 €.</p>'
WHERE "IdCapítulo" = 1;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Qvo Moda nace para ocupar un hueco concreto en el comercio de Ruzafa: una tienda de moda de precio medio, con marcas cuidadas y atención personal, en un barrio con mucha población joven y activa que hoy compra su ropa en las cadenas del centro o por internet.</p>' ||
  '<p>El proyecto está en su fase final de preparación. Los socios han negociado el alquiler del local de la calle Sueca, tienen presupuestos cerrados de la reforma y del mobiliario, acuerdos con los proveedores principales y el préstamo ICO en estudio por su entidad financiera. La apertura está prevista para el 8 de enero de 2027, al comienzo de las rebajas de invierno.</p>'
WHERE "IdCapítulo" = 2;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El mercado de Qvo Moda son las personas de 25 a 45 años que viven o trabajan en Ruzafa y en los barrios vecinos del Ensanche y de Russafa Sud, unas 38.000 según el padrón municipal de 2025, más la clientela online de toda la península.</p>' ||
  '<p>Según la Encuesta de Presupuestos Familiares del INE, un hogar de la Comunitat Valenciana gasta en vestido y calzado unos 1.250 € al año. Con esa referencia, el gasto de los dos segmentos de clientela de la tienda en su zona se estima en unos 2,8 millones de euros al año, que crece con la llegada de nueva población joven al barrio.</p>' ||
  '<p><img src="veltaro:Tabla14"></p>' ||
  '<p>Una cuota de mercado del 6,6 % del gasto de la zona el primer año basta para alcanzar las ventas previstas.</p>'
WHERE "IdCapítulo" = 3;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Lucía Ferrer ha trabajado doce años como encargada de tiendas de moda de una cadena nacional; Marcos Gil dirigió las compras y el comercio electrónico de una marca valenciana de ropa. Juntos conocen el producto, a los proveedores y a la clienta del barrio.</p>' ||
  '<p>La idea nace de un hueco en el barrio: mucha clienta joven con poder adquisitivo y ninguna tienda de moda de precio medio con asesoramiento personal. Una encuesta a 180 vecinos y vecinas realizada en la primavera de 2026 mostró que el 64 % compraría ropa en el barrio si encontrara surtido y precios parecidos a los del centro.</p>'
WHERE "IdCapítulo" = 4;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Lucía Ferrer (41 años), diplomada en Ciencias Empresariales, ha sido durante doce años encargada de tienda en una cadena de moda nacional, con equipos de hasta ocho personas y ventas superiores al millón de euros al año. Se ocupará de la tienda, del equipo y de la atención a la clientela.</p>' ||
  '<p>Marcos Gil (38 años), licenciado en Administración y Dirección de Empresas, dirigió durante seis años las compras y la tienda online de una marca valenciana de ropa. Se ocupará de las compras, de los proveedores, de la tienda online y de la administración.</p>' ||
  '<p>Los dos socios trabajarán a jornada completa en la empresa y aportan 15.000 € cada uno. La contabilidad, la fiscalidad y las nóminas se encargan a una gestoría del barrio.</p>'
WHERE "IdCapítulo" = 5;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Misión: vestir a las personas del barrio con moda actual, de calidad y a buen precio, con el trato cercano de un comercio de proximidad.</p>' ||
  '<p>Visión: ser en cinco años la tienda de moda de referencia de Ruzafa y una marca reconocida en internet por su colección propia de vestidos.</p>' ||
  '<p>Objetivos para los tres años del plan: superar los 240.000 € de ventas en 2029, que la tienda online alcance una cuarta parte de las ventas, fidelizar a 1.500 clientas y clientes con la tarjeta de la tienda y mantener dos puestos de trabajo fijos y uno de refuerzo en temporada.</p>'
WHERE "IdCapítulo" = 6;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Este capítulo analiza el entorno en el que va a trabajar Qvo Moda: la situación general del consumo, el sector de la moda en España, los competidores del barrio y los factores que decidirán el éxito del proyecto.</p>'
WHERE "IdCapítulo" = 7;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El consumo de las familias se ha recuperado tras los años de inflación alta y los salarios crecen por encima de los precios desde 2024. Ruzafa es además uno de los barrios de Valencia que más población joven ha ganado en la última década.</p>' ||
  '<p>El comercio electrónico de moda sigue creciendo a tasas del 10 % anual, y la clientela combina cada vez más la compra en tienda y en internet. Las ayudas del Ayuntamiento y de la Generalitat al pequeño comercio y a la creación de empresas favorecen proyectos como este.</p>'
WHERE "IdCapítulo" = 8;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El comercio textil en España factura unos 22.000 millones de euros al año. Las grandes cadenas tienen cerca de la mitad del mercado, pero el comercio independiente conserva una cuarta parte gracias a la especialización y al trato personal.</p>' ||
  '<p>Las ventas son muy estacionales: rebajas en enero y julio, primavera y Navidad concentran la mayor parte de la facturación. Los márgenes brutos del comercio independiente de moda se sitúan entre el 50 % y el 60 % de las ventas.</p>'
WHERE "IdCapítulo" = 9;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>En un radio de 500 metros hay tres tiendas de moda independientes: dos de precio alto y una de ropa juvenil de bajo precio. Ninguna ofrece moda de precio medio para el público de 25 a 45 años ni vende por internet.</p>' ||
  '<p>Los competidores indirectos son las cadenas de la calle Colón, a quince minutos a pie, y las tiendas online. Frente a ellas, Qvo Moda ofrece cercanía, asesoramiento, arreglos gratuitos y una colección propia que no se encuentra en otro sitio.</p>'
WHERE "IdCapítulo" = 10;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Los factores clave de éxito de una tienda de moda de barrio son la ubicación, un surtido bien elegido y renovado, precios competitivos y la relación personal con la clientela. El equipo promotor reúne experiencia en los cuatro.</p>' ||
  '<p>Las barreras de entrada son moderadas: la inversión en el local y el stock inicial, y el acceso a proveedores que sirvan pedidos pequeños. Los socios ya han cerrado acuerdos con cinco proveedores nacionales y dos talleres valencianos.</p>'
WHERE "IdCapítulo" = 11;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Fortalezas: experiencia del equipo en tienda y en compras; colección propia de vestidos; local en una calle comercial con mucho paso.</p>' ||
  '<p>Debilidades: marca nueva y desconocida; dependencia de dos personas clave; poca capacidad de compra frente a las cadenas.</p>' ||
  '<p>Oportunidades: barrio en crecimiento y sin oferta de moda de precio medio; auge de la compra online de proximidad; ayudas al comercio local.</p>' ||
  '<p>Amenazas: competencia de precio de las cadenas y de las plataformas online; estacionalidad de las ventas; subidas del alquiler.</p>' ||
  '<p>La estrategia se apoya en las fortalezas para aprovechar el hueco del barrio y en la tienda online para reducir la dependencia del local.</p>'
WHERE "IdCapítulo" = 12;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El plan de marketing de Qvo Moda persigue que el barrio conozca la tienda desde el primer día, que quien entra vuelva y que la tienda online lleve la colección propia más allá de Valencia.</p>'
WHERE "IdCapítulo" = 13;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Vender 183.000 € el primer año, con unas 5.200 prendas y 26.000 € en complementos; crecer un 18 % el segundo año y un 14 % el tercero; conseguir 1.000 titulares de la tarjeta de cliente el primer año y 1.500 el tercero; y que la tienda online pase del 21 % al 25 % de las ventas.</p>'
WHERE "IdCapítulo" = 14;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Qvo Moda se posiciona como la tienda de moda del barrio: prendas actuales de calidad media a precios de cadena, con el asesoramiento y el servicio de un comercio de proximidad. Su propuesta de valor cabe en una frase: moda que te sienta bien, a la vuelta de la esquina.</p>'
WHERE "IdCapítulo" = 15;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La tienda ofrece cuatro familias de productos: camisetas y tops, vestidos, vaqueros y complementos. Los vestidos son de colección propia; el resto procede de marcas europeas seleccionadas.</p>' ||
  '<p>Las camisetas y los complementos atraen a la clientela y generan rotación; los vestidos y los vaqueros aportan la mayor parte del margen.</p>'
WHERE "IdCapítulo" = 16;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Los precios se fijan con un margen bruto del 60 % sobre el precio de venta sin IVA, en línea con el comercio independiente del sector, y se sitúan al nivel de las cadenas de gama media. En la tienda online los precios son algo más bajos y el envío está incluido.</p>' ||
  '<p>Los precios suben un 3 % al año, con el mismo margen. Se cobran al contado, con tarjeta o en efectivo; las compras a proveedores se pagan a 30 o 60 días.</p>'
WHERE "IdCapítulo" = 17;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Qvo Moda vende por dos canales: el local de Ruzafa y la tienda online, con el mismo surtido y el mismo stock, lo que permite recoger en tienda los pedidos hechos por internet.</p>'
WHERE "IdCapítulo" = 18;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Antes de abrir se hará una campaña de lanzamiento de 2.500 €: buzoneo en el barrio, anuncios segmentados en redes sociales y una fiesta de inauguración con las asociaciones de comerciantes. Después, la tienda invertirá 350 € al mes en publicidad en redes sociales y en colaboraciones con creadoras de contenido de la ciudad.</p>' ||
  '<p>La tarjeta de cliente da un 10 % de descuento en la siguiente compra y acceso anticipado a las rebajas; permite además enviar ofertas personalizadas por correo electrónico.</p>'
WHERE "IdCapítulo" = 19;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La tienda abre de lunes a sábado de 10:00 a 20:30. Los arreglos de bajos de los vaqueros son gratuitos, los cambios se admiten durante 30 días y las devoluciones de la tienda online son gratuitas en la península.</p>' ||
  '<p>Cada trimestre se preguntará a la clientela de la tarjeta por su satisfacción, y las reclamaciones se atenderán en un plazo máximo de 48 horas.</p>'
WHERE "IdCapítulo" = 20;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Las ventas se han estimado a partir de la afluencia de otras tiendas de la misma calle, de la experiencia de los socios y de la encuesta realizada en el barrio. El primer año se venden unas 5.200 prendas y 26.000 € en complementos, con picos en primavera y en Navidad.</p>' ||
  '<p><img src="veltaro:Tabla3"></p>' ||
  '<p>El local crece un 12 % el segundo año y un 8 % el tercero; la tienda online, un 25 % y un 20 %. Los precios suben un 3 % cada año.</p>' ||
  '<p><img src="veltaro:Grafico3" width="500" height="300"></p>' ||
  '<p>Mes a mes, el primer año muestra la estacionalidad del sector: un arranque moderado en enero, el pico de mayo a julio y la campaña de Navidad.</p>' ||
  '<p><img src="veltaro:Tabla1"></p>'
WHERE "IdCapítulo" = 21;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La operación diaria de Qvo Moda es la de un comercio de moda con tienda online: comprar bien, tener el surtido adecuado en cada temporada, vender con buen servicio en tienda y preparar a tiempo los pedidos de internet.</p>'
WHERE "IdCapítulo" = 22;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El local, de 95 m² más un almacén de 20 m², está en la calle Sueca, una de las más transitadas del barrio, y se alquila por 1.400 € al mes más IVA con una fianza de dos mensualidades. La reforma, de 26.000 €, incluye escaparate, iluminación, probadores y climatización.</p>'
WHERE "IdCapítulo" = 23;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Las compras se hacen por temporadas, con reposiciones quincenales de los productos básicos. La tienda online funciona sobre una plataforma de comercio electrónico de pago mensual, conectada con el programa de gestión del punto de venta, y los pedidos se preparan en el almacén del local y se envían por mensajería en 48 horas.</p>'
WHERE "IdCapítulo" = 24;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Los proveedores principales son tres marcas europeas de vaqueros y básicos, dos distribuidores de complementos y dos talleres de confección de la Comunitat Valenciana para la colección propia. Se pagan a 30 días los básicos y los complementos y a 60 días los vestidos y los vaqueros.</p>' ||
  '<p>Se mantiene un stock equivalente a un mes de ventas, controlado con el programa del punto de venta.</p>'
WHERE "IdCapítulo" = 25;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Los talleres de la colección propia trabajan con tejidos certificados y cada partida se revisa al recibirla. La tienda cumple la normativa de prevención de riesgos laborales y de protección de datos, usa bolsas de papel reciclado y envía los pedidos online en embalajes reutilizables.</p>'
WHERE "IdCapítulo" = 26;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La empresa empieza con tres personas: los dos socios y una dependienta o dependiente de refuerzo en verano y en Navidad. Los sueldos crecen un 2,5 % al año.</p>'
WHERE "IdCapítulo" = 27;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La encargada de tienda (Lucía Ferrer) dirige la tienda, atiende a la clientela y organiza los escaparates. El responsable de compras y tienda online (Marcos Gil) se ocupa de proveedores, surtido, tienda online y administración. El refuerzo de temporada atiende en tienda en junio, julio, noviembre y diciembre.</p>'
WHERE "IdCapítulo" = 28;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El refuerzo se contratará a través de la bolsa de empleo de la asociación de comerciantes, con contrato fijo discontinuo. Los socios reciben el sueldo del convenio de comercio textil de la provincia de Valencia y un incentivo por ventas a partir del segundo año.</p>'
WHERE "IdCapítulo" = 29;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La empresa se constituye como sociedad limitada, con un capital de 30.000 € aportado a partes iguales por los dos socios, para limitar su responsabilidad a lo aportado y presentar una imagen sólida ante proveedores y bancos.</p>' ||
  '<p>Los trámites de constitución, el registro de la marca y la licencia de apertura cuestan unos 12.700 €, incluidos en los gastos del primer mes. El pacto de socios regula las funciones de cada uno, el reparto de beneficios y la salida de un socio.</p>'
WHERE "IdCapítulo" = 30;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Las cifras de este capítulo las calcula el programa a partir de los datos del plan, con estas hipótesis principales: inicio de la actividad en enero de 2027, IVA del 21 %, impuesto sobre sociedades del 25 %, cobro al contado a la clientela y pago a 30 o 60 días a los proveedores, stock de un mes de ventas y sueldos que crecen un 2,5 % al año.</p>' ||
  '<p>No se reparten dividendos durante los años del plan: los beneficios quedan en la empresa para reforzar sus fondos propios.</p>'
WHERE "IdCapítulo" = 31;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La inversión inicial es de 48.500 € más IVA: la reforma y decoración del local, el mobiliario y los probadores, los equipos informáticos con el terminal de venta, el desarrollo de la tienda online y la fianza del local. Se amortizan en diez años la reforma y el mobiliario y en cuatro los equipos y la tienda online.</p>' ||
  '<p><img src="veltaro:Tabla9"></p>'
WHERE "IdCapítulo" = 32;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Las necesidades del arranque, 78.000 €, se cubren con 30.000 € de capital de los socios (38 %), un préstamo ICO de 40.000 € a cinco años al 5,5 % (51 %) y una ayuda de 8.000 € a la creación de empresas (10 %), vinculada a la reforma del local.</p>' ||
  '<p><img src="veltaro:Tabla13"></p>' ||
  '<p><img src="veltaro:Grafico13" width="500" height="300"></p>' ||
  '<p>El préstamo se devuelve en 60 cuotas mensuales de 764,05 €, según el cuadro siguiente.</p>' ||
  '<p><img src="veltaro:Tabla282"></p>'
WHERE "IdCapítulo" = 33;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La cuenta de resultados muestra un negocio rentable desde el primer año. El margen bruto se mantiene en el 58 % de las ventas; los gastos de personal son la partida principal de los costes fijos, seguidos del alquiler.</p>' ||
  '<p><img src="veltaro:Tabla7"></p>' ||
  '<p>El beneficio después de impuestos pasa de unos 2.000 € el primer año, que soporta los gastos de constitución y la campaña de apertura, a unos 16.600 € el segundo y 27.900 € el tercero. Con un margen bruto del 58 %, el punto de equilibrio del primer año se sitúa en unas ventas de 178.000 €, que se superan ya ese año.</p>' ||
  '<p><img src="veltaro:Grafico12" width="500" height="300"></p>' ||
  '<p>La entidad financiera leerá la misma cuenta con los epígrafes del modelo abreviado de las cuentas anuales, en el que el resultado del ejercicio ya descuenta el impuesto sobre sociedades: 1.953 € el primer año, 16.626 € el segundo y 27.949 € el tercero.</p>' ||
  '<p><img src="veltaro:Tabla37"></p>'
WHERE "IdCapítulo" = 34;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La tesorería del primer año arranca con la financiación recibida en enero y se mantiene positiva todos los meses: el saldo más bajo, en marzo, es de unos 11.700 €, después de pagar la reforma y el stock inicial.</p>' ||
  '<p><img src="veltaro:Tabla5"></p>' ||
  '<p>En los años siguientes el cash flow es positivo y la tesorería acumulada supera los 100.000 € al final del plan, lo que permite atender la devolución del préstamo y afrontar una posible ampliación.</p>' ||
  '<p><img src="veltaro:Tabla6"></p>' ||
  '<p><img src="veltaro:Grafico6" width="500" height="300"></p>'
WHERE "IdCapítulo" = 35;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El balance muestra una empresa cada vez más sólida: el patrimonio neto crece con los beneficios y la deuda con el banco disminuye con cada cuota del préstamo.</p>' ||
  '<p><img src="veltaro:Tabla8"></p>' ||
  '<p>El activo corriente, sobre todo la tesorería, gana peso cada año, y la financiación propia pasa del 37 % del total al 60 % al final del plan.</p>' ||
  '<p><img src="veltaro:Grafico10" width="500" height="300"></p>' ||
  '<p><img src="veltaro:Grafico11" width="500" height="300"></p>' ||
  '<p>En el modelo abreviado del balance, la parte del préstamo que se devuelve en los doce meses siguientes figura como deuda a corto plazo y el impuesto de cada año, que se paga al año siguiente, entre los otros acreedores. El patrimonio neto, con la ayuda recibida, pasa de 37.883 € a 80.858 €.</p>' ||
  '<p><img src="veltaro:Tabla36"></p>'
WHERE "IdCapítulo" = 36;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Los ratios confirman la viabilidad del proyecto: la rentabilidad financiera supera el 28 % desde el segundo año, la solvencia a corto plazo mejora año a año y el endeudamiento baja del 63 % al 40 %.</p>' ||
  '<p><img src="veltaro:Tabla15"></p>' ||
  '<p>La capacidad de devolución del préstamo es holgada: sus cuotas suman unos 9.200 € al año, menos de la mitad del cash flow del segundo año.</p>' ||
  '<p>Son los ratios con los que la entidad financiera estudiará el préstamo:</p>' ||
  '<p><img src="veltaro:Tabla38"></p>' ||
  '<p>La cobertura del servicio de la deuda, de 1,24 el primer año, ya supera el mínimo de 1,2 que suelen pedir los bancos y llega a 4,38 en 2029; el fondo de maniobra es positivo todos los años, y el capital de los socios equivale al 62 % de la inversión del primer año.</p>'
WHERE "IdCapítulo" = 37;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Septiembre de 2026: constitución de la sociedad y solicitud del préstamo y de la ayuda. Octubre: firma del alquiler y licencia de obras. Noviembre y diciembre: reforma del local, compra del mobiliario y de los equipos, desarrollo de la tienda online y primeros pedidos a proveedores. Enero de 2027: apertura de la tienda y de la tienda online.</p>'
WHERE "IdCapítulo" = 38;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Ventas inferiores a las previstas: con unas ventas un 10 % menores la empresa tendría pérdidas moderadas el primer año, volvería a los beneficios el segundo y su tesorería no llegaría a ser negativa; se reducirían el stock y el gasto en publicidad.</p>' ||
  '<p>Retraso en la apertura: el calendario deja un margen de tres semanas antes de enero; un retraso mayor se cubriría con la tesorería inicial.</p>' ||
  '<p>Baja de uno de los socios: el pacto de socios y un seguro de vida y de baja laboral cubren este riesgo.</p>'
WHERE "IdCapítulo" = 39;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Qvo Moda es un proyecto viable: hay un hueco claro en el mercado del barrio, el equipo tiene la experiencia necesaria, la empresa gana dinero desde el primer año y su tesorería es holgada durante todo el plan.</p>' ||
  '<p>Antes de presentarlo se ha repasado con el diagnóstico del plan lo que la entidad financiera podría objetar, y ninguna comprobación lo bloquea:</p>' ||
  '<p><img src="veltaro:Tabla39"></p>' ||
  '<p>Los socios solicitan un préstamo ICO de 40.000 € a cinco años para completar la financiación de la inversión inicial, con la garantía de su aportación de 30.000 € y de los flujos de caja previstos.</p>'
WHERE "IdCapítulo" = 40;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Se adjuntan, a disposición de la entidad financiera: los currículos de los socios, el contrato de alquiler del local, los presupuestos de la reforma y del mobiliario, los acuerdos con los proveedores principales y los resultados de la encuesta realizada en el barrio.</p>'
WHERE "IdCapítulo" = 41;
