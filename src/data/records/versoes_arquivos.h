#pragma once
// The start-up's check of the record files' versions: every file's stamp against the record size
// of the running version. A file of a known older size is converted on the conversion screen
// (TfrmBDVersion_Main); one of any other size stops the program. The same check fills, once per
// file, the check values that newer versions keep in the records of eight files.
//
// Other stations use the files of the shared data folder: the check and any conversion run under
// the network lock VERSAOARQUIVOS.
#include "common/trava_rede.h"
#include "data/records/conversores.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// How a file is checked: converted from its older sizes; of a fixed layout, checked while the
// data file exists; of a fixed layout, checked by its stamp alone.
enum class TipoVerificacao { Convertivel, Fixo, SoEstampa };

struct ArquivoVerificado {
    QString arquivo;  // the data file ("CLIENTES.DAT"); empty for the files checked by their stamp alone
    PastaArquivo pasta = PastaArquivo::Dados;
    QString estampa;  // "CLIENTES.BD"
    PastaArquivo pastaEstampa = PastaArquivo::Dados;
    int32_t tamanhoAtual = 0;
    QList<int32_t> convertiveis;
    QString area;     // in the message of a size that is not the running one
    TipoVerificacao tipo = TipoVerificacao::Convertivel;
    QString titulo;   // of that message
    bool semEstampaEAtual = false;  // the coupons: a file without a stamp is taken as current
};

// Every file of the check, in its order.
const std::vector<ArquivoVerificado>& ArquivosVerificados();

enum class ResultadoVerificacao { Atual, Converter, Erro };
// The table of files: stamps written where they are missing, conversions interrupted by a crash
// finished. Converter: a file has a convertible older size (nothing was shown); Erro: the
// message was shown and the program must end.
ResultadoVerificacao VerifiqueTabelaVersoes();

// The owner of a file keeps its record size and writes and reads its stamp. Once it registered
// them under the stamp's name ("BICOS.BD"), the check and the conversion ask the owner; a file
// whose owner is not part of this program is checked against the table's size. An empty
// operacoes takes the registration back.
struct OperacoesEstampa {
    std::function<int32_t()> tamanhoAtual;
    std::function<bool()> grave;  // the stamp with the current size
    std::function<int32_t()> leia;
};
void RegistreOperacoesEstampa(const QString& estampa, OperacoesEstampa operacoes);
// The current size of the file of that stamp: its owner's, else the table's; 0 when unknown.
int32_t TamanhoAtualEstampa(const QString& estampa);
// Writes the stamp of a file of the table ("CLIENTES.BD") with the running record size, through its
// owner when it registered; false when the stamp is not in the table or could not be written.
bool GraveEstampaAtual(const QString& estampa);

// The check value of one record, computed by the owner of the file.
using CalculoVerificacao = std::function<int32_t(const char* registro)>;
// The owner's computation on a whole record of its layout R, as a routine on the record's bytes.
template <class R, class Calculo>
CalculoVerificacao CalculoDoRegistro(Calculo calcule) {
    return [calcule](const char* bytes) {
        R registro;
        std::memcpy(registro.dados(), bytes, R::Tamanho);
        return int32_t(calcule(registro));
    };
}
// The owners register their routines by marker ("CUPOM.CHK"); a file whose routine is not
// registered keeps no marker, and its fill runs once the routine is there (nullptr takes a
// routine back).
void RegistreCalculoVerificacao(const QString& marcador, CalculoVerificacao calculo);

// The fills not done yet, each writing its marker only when the whole file was filled.
void PreenchaVerificacoes();

// Every needed conversion step, file after file, each file up to its current layout. False
// when a step failed (its message shown).
bool ConvertaArquivos(const AcompanhamentoConversao& acompanhamento);

// The network lock of the check, waited for up to a minute while another station holds it;
// released when it goes. Not tomada(): another station kept it, and the operator was told.
class TravaVersoesArquivos {
public:
    TravaVersoesArquivos();
    bool tomada() const { return bool(trava_); }

    static constexpr const char* Nome = "VERSAOARQUIVOS";

private:
    TravaArquivoControle trava_;
};
