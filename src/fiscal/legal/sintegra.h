#pragma once
// The SINTEGRA magnetic file (Convênio ICMS 57/95 with the records of Convênio ICMS 69/02): fixed
// 126-character records 10, 11, 50, 54, 60M/60A (always), 60D, 60I, 60R (asked for), 61, 75, 88
// (no outgoing document) and 90, built from the Z register, the stored coupons (NF-e and série D
// included) and the product registry.
//
// Building reads only: a Z record whose printer worked under another serial that day is written
// with that serial in the file and left as stored. A source that cannot be read (a missing or
// unreadable file, a Z day whose coupons cannot be listed, a product, nozzle or customer the
// documents name and the registry lacks) stops the building with a message that names it, so no
// file goes out with a gap. A product sold under two tax situations on a day (or in a month)
// gets one 60D (60R) per situation.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct DadosSintegra {
    int32_t diaInicial = 0, diaFinal = 0;
    QString cnpj, ie, nome, municipio, uf, fax;
    QString logradouro, numero, complemento, bairro, cep, responsavel, telefone;
    QChar finalidade = u'1';  // "1" normal, "2" total rectification
    bool com60D = false, com60I = false, com60R = false;
};

struct ResultadoSintegra {
    QStringList registros;  // the file, in file order
    QString erro;           // why nothing was built
    QStringList avisos;     // shown, the file still built (gross sale of a Z differing from its coupons)
};

// The records both generators write alike.
QString Registro10Sintegra(const DadosSintegra& dados);
QString Registro11Sintegra(const DadosSintegra& dados);
QString Registro88Sintegra(const DadosSintegra& dados);
QString Registro90Sintegra(const DadosSintegra& dados, const QString& pares);  // pares: type and count, "99" and the total

// The records of the file; false with the reason in resultado.erro.
bool GereRegistrosSintegra(const DadosSintegra& dados, ResultadoSintegra& resultado);

// The file written at caminho (Windows-1252, CR LF after each record) and, with assinar, closed
// with the EAD record; a file that cannot be signed is removed. False with the reason in erro.
bool GereArquivoSintegra(const DadosSintegra& dados, const QString& caminho, bool assinar, ResultadoSintegra& resultado);
// The records GereRegistrosSintegra built, written (and signed when asked) without building them again.
bool GraveArquivoSintegra(const QString& caminho, bool assinar, ResultadoSintegra& resultado);

// The file names: the ordinary "ARQUIVO MAGNETICO DDMMYYYY A DDMMYYYY.TXT", and the fiscal menu's
// report number + today DDMMYYYY + now HHMMSS + ".TXT".
QString NomeArquivoSintegra(int32_t diaInicial, int32_t diaFinal);
QString NomeArquivoMenuFiscal(const QString& numeroLaudo);

// The station's data as the screen starts with it (the company data; the address and contact
// completed from AM.DEF by the screen).
DadosSintegra DadosSintegraDaEmpresa();

// For the fiscal menu: the file of a period with the station's data (AM.DEF completing them), all
// optional records, named by the fiscal menu's rule in pasta and signed. The full name in
// *arquivo. False with the reason in resultado.erro.
bool GereArquivoSintegraMenuFiscal(int32_t diaInicial, int32_t diaFinal, const QString& pasta,
                                   const QString& numeroLaudo, ResultadoSintegra& resultado, QString* arquivo = nullptr);
