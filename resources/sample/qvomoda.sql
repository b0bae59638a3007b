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

-- A few chapters written for this plan; the others keep the template's guidance.
UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Qvo Moda es una tienda de moda para mujer y hombre de 25 a 45 años en el barrio de Ruzafa, en Valencia, con una tienda online que amplía su alcance a toda la península. Abrirá en enero de 2027.</p>' ||
  '<p>La inversión inicial es de 48.500 € más IVA. Se financia con 30.000 € de los socios, un préstamo ICO de 40.000 € a cinco años y una ayuda de 8.000 € a la creación de empresas, que cubren también el stock inicial y los primeros meses de actividad.</p>' ||
  '<p>Se prevén unas ventas de unos 183.000 € el primer año, con beneficios desde el primer ejercicio y una tesorería holgada durante los tres años del plan.</p>'
WHERE "IdCapítulo" = 1;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Lucía Ferrer ha trabajado doce años como encargada de tiendas de moda de una cadena nacional; Marcos Gil dirigió las compras y el comercio electrónico de una marca valenciana de ropa. Juntos conocen el producto, a los proveedores y a la clienta del barrio.</p>' ||
  '<p>La idea nace de un hueco en el barrio: mucha clienta joven con poder adquisitivo y ninguna tienda de moda de precio medio con asesoramiento personal.</p>'
WHERE "IdCapítulo" = 4;

-- The tables and charts of the statements go into a chapter as linked items: a picture named
-- "veltaro:Tabla<id>" or "veltaro:Grafico<id>" that the editor draws with the plan's figures.
UPDATE "Capítulo" SET "TextoRVF" =
  '<p>Las inversiones se detallan en la tabla «Inversiones en Inmovilizado»: la reforma del local, el mobiliario y los probadores, los equipos informáticos con el terminal de venta, el desarrollo de la tienda online y la fianza del local.</p>' ||
  '<p><img src="veltaro:Tabla9"></p>' ||
  '<p>Todo el inmovilizado se compra en el primer mes, antes de la apertura; la fianza se recupera al dejar el local y no se amortiza.</p>'
WHERE "IdCapítulo" = 32;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>El plan se financia con 30.000 € de capital de los dos socios, un préstamo ICO de 40.000 € a cinco años y una subvención de 8.000 € a la creación de empresas. Con estos fondos se cubren las inversiones, el stock inicial y los primeros meses de actividad.</p>' ||
  '<p><img src="veltaro:Tabla13"></p>' ||
  '<p><img src="veltaro:Grafico13" width="500" height="300"></p>'
WHERE "IdCapítulo" = 33;

UPDATE "Capítulo" SET "TextoRVF" =
  '<p>La cuenta de resultados muestra beneficios desde el primer ejercicio. El margen bruto se mantiene cerca del 58 % de las ventas gracias a una compra cuidada y a rebajas limitadas a dos campañas al año; los gastos de personal y el alquiler del local son las partidas que más pesan.</p>' ||
  '<p><img src="veltaro:Tabla7"></p>' ||
  '<p>El gráfico resume la evolución del beneficio a lo largo de los años del plan.</p>' ||
  '<p><img src="veltaro:Grafico12" width="500" height="300"></p>'
WHERE "IdCapítulo" = 34;
