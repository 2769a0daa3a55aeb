#include "printers/status_ecf.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/mensagens.h"

namespace {

enum class Caixa { Atencao, Informacao, Mensagem };

struct FragmentoStatus {
    const char* fragmento;
    const char16_t* mensagem;  // nullptr: the status text itself
    Caixa caixa;
    bool erro;
};

// Read in this order; several may match one text, each shows its message.
const FragmentoStatus Fragmentos[] = {
    {"CANCELAMENTO NAO PERMITIDO", u"ATENÇÃO: Cancelamento não permitido!", Caixa::Mensagem, false},
    {"COMANDO NAO EXECUTADO", u"ATENÇÃO: Comando não executado!", Caixa::Mensagem, true},
    {"TIPO DO PARAMETRO INVALIDO", u"ERRO: Tipo de parâmetro inválido!", Caixa::Mensagem, true},
    {"NUMERO DE PARAMETROS INVALIDO", u"ERRO: Número de parâmetros inválido!", Caixa::Mensagem, true},
    {"DIA ENCERRADO", u"ERRO: Dia encerrado!", Caixa::Mensagem, true},
    {"IMPRESSORA OFF-LINE", u"ERRO: IMPRESSORA OFF-LINE!", Caixa::Mensagem, true},
    {"TIME-OUT DE", nullptr, Caixa::Mensagem, true},
    {"POUCO PAPEL/FIM DE PAPEL", u"ERRO: Impressora sem papel ou papel no fim. Faça a substituição da bobina!",
     Caixa::Mensagem, true},
    {"ENCERRAR O DIA", u"ERRO: Emita Redução Z para encerrar o dia anterior!", Caixa::Mensagem, true},
    {"JA FEZ REDUCAO", u"ERRO: Repetição da redução Z não aceita!", Caixa::Mensagem, true},
    {"RESTAM EM TORNO DE", nullptr, Caixa::Informacao, true},
    {"MF:", nullptr, Caixa::Informacao, true},
    {"RELOGIO:", nullptr, Caixa::Informacao, true},
    {"-NAO FEZ REDUCAO", u"ERRO: Emita Redução Z!", Caixa::Mensagem, true},
    {"COMANDO NAO PERMITIDO", u"ERRO: Comando não permitido!", Caixa::Mensagem, true},
    {"CODIGO INVALIDO", u"ERRO: Código inválido!", Caixa::Mensagem, true},
    {"CODIGO DA MODALIDADE INCORRETO", u"ERRO: Código da modalidade incorreto!", Caixa::Mensagem, true},
    {"^", nullptr, Caixa::Atencao, true},
    {"ERRO-", nullptr, Caixa::Atencao, true},
};

}  // namespace

ResultadoStatusECF TrateStatusECF(const QString& status) {
    const QString texto = status.toUpper();
    ResultadoStatusECF r;
    for (const FragmentoStatus& f : Fragmentos) {
        if (!texto.contains(QLatin1String(f.fragmento))) continue;
        const QString mensagem = f.mensagem ? QString::fromUtf16(f.mensagem) : texto;
        switch (f.caixa) {
        case Caixa::Mensagem: MostreMensagem(mensagem); break;
        case Caixa::Informacao: TfrmMyTimerDialog::MostreInformacao(mensagem); break;
        case Caixa::Atencao: TfrmMyTimerDialog::MostreAtencao(mensagem); break;
        }
        if (QLatin1String(f.fragmento) == QLatin1String("COMANDO NAO EXECUTADO")) r.comandoNaoExecutado = true;
        if (f.erro) r.ok = false;
    }
    return r;
}
