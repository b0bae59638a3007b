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
