-- Mexico: run after defecto.sql. Mexican tax rates, the names Mexican accounts use for the
-- fixed rows, and the chapter text that depends on the country's law.

-- IVA 16 %, ISR of companies 30 %. Staff contributions and withholdings are amounts per
-- position in Mexico, so the company-wide rates stay at 0. One extra payment a year
-- (aguinaldo); wages have been rising faster than in Spain.
UPDATE "Empresa" SET "IVA" = 16, "ImpuestoSociedad" = 30, "SSEmpresa" = 0, "IRPF" = 0,
  "PagasExtra" = 1, "EvoluciónSueldos" = 4;

UPDATE "TipoFinanciación" SET "Nombre" = 'Apoyo o subsidio' WHERE "IdTipoFinanciación" = 3;

UPDATE "TipoInversión" SET "Nombre" = 'Activo intangible' WHERE "IdTipoInversión" = 1;
UPDATE "TipoInversión" SET "Nombre" = 'Activo fijo' WHERE "IdTipoInversión" = 2;
UPDATE "TipoInversión" SET "Nombre" = 'Propiedades de inversión' WHERE "IdTipoInversión" = 3;
UPDATE "TipoInversión" SET "Nombre" = 'Inversiones a largo plazo' WHERE "IdTipoInversión" = 4;

UPDATE "GrupoGasto" SET "Nombre" = 'Renta del local' WHERE "IdGrupoGasto" = 2;
UPDATE "GrupoGasto" SET "Nombre" = 'Luz, agua, gas y teléfono' WHERE "IdGrupoGasto" = 3;
UPDATE "GrupoGasto" SET "Nombre" = 'Honorarios profesionales' WHERE "IdGrupoGasto" = 4;
UPDATE "GrupoGasto" SET "Nombre" = 'Seguros y fianzas' WHERE "IdGrupoGasto" = 6;
UPDATE "GrupoGasto" SET "Nombre" = 'Mantenimiento y reparaciones' WHERE "IdGrupoGasto" = 7;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Indique la forma jurídica elegida (persona física con actividad empresarial, Sociedad Anónima o Sociedad de Responsabilidad Limitada de Capital Variable, Sociedad por Acciones Simplificada, sociedad cooperativa) y explique por qué: número de socios, capital, responsabilidad ante las deudas, régimen fiscal, imagen ante clientes y bancos.</p>' ||
 '<p>Enumere los trámites de constitución y puesta en marcha con su costo y su plazo: autorización de la denominación social, acta constitutiva ante notario o corredor público, inscripción en el Registro Público de Comercio, inscripción en el RFC ante el SAT y firma electrónica, registro patronal en el IMSS, licencia de funcionamiento y uso de suelo, permisos sanitarios o de protección civil, registro de marca en el IMPI. Anote esos costos en la pantalla «Gastos», en el grupo de gastos de constitución.</p>' ||
 '<p>Si hay varios socios, resuma los acuerdos principales entre ellos: aportaciones, reparto de funciones y de utilidades, y qué ocurrirá si alguno quiere salir.</p>'
WHERE "IdCapítulo" = 30;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Presente la organización de la empresa: quién hace qué, quién depende de quién y cómo crecerá la plantilla durante los años del plan.</p>' ||
 '<p>Las personas y los sueldos de la pantalla «Personal», con las cuotas al IMSS y la retención de ISR de cada puesto, son los que el programa usa para calcular los gastos de personal; este capítulo debe explicarlos. Tenga en cuenta también el aguinaldo, la prima vacacional, las aportaciones al INFONAVIT y la participación de los trabajadores en las utilidades (PTU).</p>'
WHERE "IdCapítulo" = 27;

-- The chapters that name accounting things, in Mexican words: they point at tables whose
-- titles are Mexico's ("Estado de Resultados", "Balance General", "Inversiones en Activo Fijo").
UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Explique cómo ha fijado los precios de venta: a partir de los costos y del margen que necesita, de los precios de la competencia o de lo que el cliente está dispuesto a pagar.</p>' ||
 '<p>¿Qué margen deja cada producto? ¿Habrá descuentos, ofertas de lanzamiento o precios distintos por canal, zona o tipo de cliente? ¿Qué formas y plazos de cobro ofrecerá? ¿Cómo evolucionarán los precios en los años del plan?</p>' ||
 '<p>Los precios, costos y plazos de la pantalla «Precios y stock» son los que el programa usa para calcular márgenes y flujo de efectivo: compruebe que coinciden con lo que explica aquí.</p>'
WHERE "IdCapítulo" = 17;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Describa cómo llegarán los productos y servicios a los clientes: venta directa en tienda o a domicilio, comercio electrónico, distribuidores, mayoristas, agentes comerciales, franquicias.</p>' ||
 '<p>¿Por qué ha elegido esos canales? ¿Qué costo y qué margen tiene cada uno? ¿Qué parte de las ventas espera de cada canal y cómo controlará el servicio que prestan los intermediarios?</p>' ||
 '<p>Cada canal que dé de alta en «Datos básicos» tendrá su propio apartado dentro de este, con su nombre, para que lo describa en detalle.</p>'
WHERE "IdCapítulo" = 18;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>¿Dónde se ubicará la empresa y por qué allí: cercanía a los clientes o a los proveedores, comunicaciones, costo, imagen? Describa el local o las instalaciones: superficie, distribución, estado, obras necesarias, compra o renta y costo.</p>' ||
 '<p>Enumere la maquinaria, el mobiliario, los equipos de cómputo y los vehículos que necesita, con su costo y las cotizaciones obtenidas. Estas cifras deben coincidir con las de la pantalla «Inversiones».</p>'
WHERE "IdCapítulo" = 23;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Indique qué materias primas, mercancías o servicios necesita comprar y quiénes serán sus principales proveedores.</p>' ||
 '<p>¿Qué precios, plazos de entrega y formas de pago ha negociado? ¿Depende de un solo proveedor? ¿Qué inventarios mantendrá y cómo los controlará? Los plazos de pago y los días de almacén de la pantalla «Precios y stock» deben reflejar estas condiciones.</p>'
WHERE "IdCapítulo" = 25;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Presente las inversiones necesarias para poner en marcha la empresa y las previstas en los años siguientes: local y obras, maquinaria, mobiliario, equipos de cómputo, vehículos, programas, traspasos, depósitos en garantía.</p>' ||
 '<p>¿Por qué es necesaria cada inversión y cómo ha calculado su importe? ¿Cuántos años de vida útil tiene cada bien? Inserte la tabla «Inversiones en Activo Fijo» y, si lo desea, la tabla de depreciación de cada inversión.</p>'
WHERE "IdCapítulo" = 32;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Explique cómo se pagarán las inversiones y los gastos del arranque hasta que el negocio genere dinero suficiente: aportaciones de los socios, préstamos, subsidios y otras fuentes.</p>' ||
 '<p>¿Qué condiciones tiene cada préstamo (importe, plazo, interés, garantías)? ¿Qué apoyos o subsidios ha solicitado y cuándo espera cobrarlos? Inserte la tabla «Necesidades y Fuentes de Financiación» y la tabla de amortización de cada préstamo.</p>'
WHERE "IdCapítulo" = 33;

UPDATE "Capítulo" SET "Título" = 'Estado de resultados proyectado', "TextoRVF" =
 '<p>Inserte el «Estado de Resultados» y comente su evolución: ventas, utilidad bruta, gastos de personal y de operación, depreciaciones, gastos financieros e impuestos.</p>' ||
 '<p>¿En qué año obtiene utilidades la empresa? ¿Qué partidas pesan más entre los gastos? ¿Cuánto necesita vender para cubrir todos sus costos (punto de equilibrio)? ¿Qué pasaría con el resultado si las ventas fueran un 20 % menores?</p>'
WHERE "IdCapítulo" = 34;

UPDATE "Capítulo" SET "Título" = 'Presupuesto de efectivo', "TextoRVF" =
 '<p>Un negocio con utilidades puede cerrar por falta de liquidez. Inserte el presupuesto de efectivo del primer año, mes a mes, y el anual, y compruebe que la caja nunca queda en negativo.</p>' ||
 '<p>¿En qué meses necesita más dinero? ¿Cómo influyen los plazos de cobro a clientes y de pago a proveedores? Si el saldo es negativo en algún mes, explique cómo lo cubrirá: más capital, un préstamo, una línea de crédito o plazos distintos.</p>'
WHERE "IdCapítulo" = 35;

UPDATE "Capítulo" SET "Título" = 'Balance general proyectado', "TextoRVF" =
 '<p>Inserte el «Balance General» y las gráficas de la estructura del activo y del pasivo. Si presenta el plan a un banco, añada el «Estado de situación financiera», con los rubros que el banco está acostumbrado a leer.</p>' ||
 '<p>Comente cómo evolucionan el capital contable de la empresa, sus deudas y su liquidez: ¿puede pagar las deudas a corto plazo con su activo circulante? ¿Crece el capital contable con las utilidades que no se reparten?</p>'
WHERE "IdCapítulo" = 36;

UPDATE "Capítulo" SET "Título" = 'Análisis de razones financieras y rentabilidad', "TextoRVF" =
 '<p>Inserte el «Análisis de Razones Financieras» y explique las más significativas: liquidez, endeudamiento, rendimiento sobre activos y sobre capital, margen sobre ventas. Para pedir un préstamo, inserte también las «Razones para el financiamiento»: la cobertura del servicio de la deuda, el capital de trabajo, los plazos de cobro y de pago y la aportación de los socios.</p>' ||
 '<p>¿Qué rendimiento obtienen los socios por el capital invertido y en cuántos años lo recuperan? ¿Cómo son estas razones frente a las habituales del sector? Los bancos miran sobre todo la capacidad de pagar los préstamos.</p>'
WHERE "IdCapítulo" = 37;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Identifique los principales riesgos del proyecto: ventas menores o más lentas de lo previsto, retrasos en la apertura, alzas de costos, clientes que no pagan, pérdida de un proveedor o de una persona clave, cambios en las normas.</p>' ||
 '<p>Para cada riesgo, ¿qué probabilidad tiene, cuánto afectaría a las cuentas y qué hará para evitarlo o reducirlo? Pruebe también un escenario pesimista: ¿seguiría siendo viable la empresa?</p>'
WHERE "IdCapítulo" = 39;

UPDATE "Capítulo" SET "TextoRVF" =
 '<p>Valore la viabilidad del proyecto a la vista de todo lo anterior: comercial (hay clientes suficientes), técnica (puede producir o prestar el servicio), económica (obtiene utilidades) y financiera (no le falta liquidez).</p>' ||
 '<p>Recuerde los puntos fuertes del proyecto y el compromiso de los promotores. Si presenta el plan para pedir financiación o apoyo, termine diciendo con claridad qué solicita.</p>'
WHERE "IdCapítulo" = 40;
