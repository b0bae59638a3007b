-- Mexico: Mexican tax rates on top of the common template.
UPDATE "Empresa" SET "IVA" = 16, "ImpuestoSociedad" = 30, "SSEmpresa" = 0, "IRPF" = 0, "PagasExtra" = 1;
