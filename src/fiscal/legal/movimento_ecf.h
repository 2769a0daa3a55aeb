#pragma once
// The "Movimento por ECF" of one printer and period (records R01 to R07: the printer, each Z,
// its partial totalizers, the coupons, their items, the other documents and the payments), and
// its file: the lines, the EAD record, named by the printer's serial and the date.
#include <QString>
#include <QStringList>

#include <cstdint>

// The lines in file order, R01 first; false, with the fault in falha, when a value does not fit
// its field or a source (the Z records, CUPOM.DTM, the coupon and item files, W6169153.DAT) cannot
// be read whole (the file is then not made).
// serie: the printer's serial R01 carries (empty: the one in use).
bool ReturnRegistroR01_R02_R03_R04_R05_R06_R07(int32_t de, int32_t ate, int32_t cupomIni, int32_t cupomFim,
                                               int32_t ecf, bool geracaoAutomatica, QStringList& linhas,
                                               QString* falha = nullptr, const QString& serie = {});

// The fault of a source that could not be read whole, naming the file.
QString FalhaFonteMovimento(const QString& arquivo);

// The seven-character partial totalizer of a rate code ("T1800" → "01T1800"): its register in
// the printer's rate list, or the next number after the list for a code it lacks.
QString FormateTotalizadorParcial(const QString& codigo);

// The file name: the printer's identification code (none here), the last 14 characters of the
// serial left-aligned in 14, the date DDMMYYYY and ".TXT"; false for a date that is not valid.
bool MonteNomeArquivo(const QString& serie, const QString& data, QString& nome);

// Writes the period's file into the TEMP folder and signs it; the path in arquivo. False after
// the message when it cannot be made, saved or signed (an unsigned file is never left looking
// complete: it is removed).
bool GereArquivoMovimento(int32_t de, int32_t ate, int32_t cupomIni, int32_t cupomFim, int32_t ecf,
                          bool geracaoAutomatica, QString* arquivo = nullptr, const QString& serie = {});

// The generation screen's rules (commands menu option 913): one file per day of the period that
// has a Z record of the printer, into a folder for the period under the destination.
class MovimentoPorECF {
public:
    MovimentoPorECF();
    QString numeroECF, numeroSerieECF, de, ate, pasta;
    // F4: the checks (false after the message), then the files; how many were written.
    bool btnOkClick(int* gerados = nullptr);
    // The printer number left: three digits and its serial from its "ECF_<n>.ECF" list.
    void NumeroECFExit();
    QString pastaPeriodo() const { return pastaPeriodo_; }

private:
    QString pastaPeriodo_;
};

// The identification of the program the R01 record carries.
struct IdentificacaoPAF {
    QString cnpjDesenvolvedor, ieDesenvolvedor, imDesenvolvedor, razaoDesenvolvedor;
    QString nomePrograma, versao, md5Executavel;
    QString versaoER = QStringLiteral("02.01");
};
IdentificacaoPAF IdentificacaoPrograma();
