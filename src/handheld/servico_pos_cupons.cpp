#include "handheld/impressao_cfe_pos.h"
#include "handheld/pagamento_avulso_pos.h"
#include "handheld/pagamento_cupom_pos.h"
#include "handheld/servico_pos.h"

#include "common/texto.h"

bool ServicoPOS::atendaCuponsAvulsos(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& resultado) {
    const QString chave = r.terminal();
    QString msg;
    const auto responda = [&](bool ok, const char* acaoFalha) {
        if (!ok) pagina::PaginaMensagem(base(), QLatin1String(acaoFalha), msg, p);
        resultado = ok;
        return true;
    };
    PagamentoCupomPOS cupom(*this);
    PagamentoAvulsoPOS avulso(*this);
    if (acao == QLatin1String("MAIN_PGCF")) return responda(cupom.PaginaPagamentoCupom(chave, p, msg), "MAIN");
    if (acao == QLatin1String("PGCF_GETDADOSCUPOM"))
        return responda(cupom.LocalizeCupomPagamento(chave, r, msg, p), "MAIN_PGCF");
    if (acao == QLatin1String("PGCF_PARCIAL")) return responda(cupom.PaginaPagamentoParcial(chave, p, msg), "MAIN");
    if (acao == QLatin1String("PGCF_TEFCRE") || acao == QLatin1String("PGCF_TEFDEB"))
        return responda(cupom.PaginaTransacaoCartaoCupom(chave, p, acao == QLatin1String("PGCF_TEFCRE"), msg),
                        "PGCF_CONFIRMACAO_CLIENTE");
    if (acao == QLatin1String("TEF_RESPOSTA_TRN1") &&
        TextoToInteiro(sessoes_.LeiaCampoSessao(chave, QStringLiteral("CF_INDEXFIELD"))) > 0)
        return responda(cupom.PGCF_TEFRespostaTransacao(chave, p), "MAIN");
    if (acao == QLatin1String("MAIN_PGAV")) return responda(avulso.PaginaPagamentoAvulso(chave, p, msg), "MAIN");
    if (acao == QLatin1String("PGAV_GETDADOS"))
        return responda(avulso.RecebaDadosPagamentoAvulso(chave, r, msg, p), "MAIN_MENU");
    if (acao == QLatin1String("MAIN_PRESET")) return responda(avulso.PaginaPagamentoPreset(chave, p, msg), "MAIN");
    if (acao == QLatin1String("PGPRESET_GETDADOS"))
        return responda(avulso.RecebaDadosPreset(chave, r, msg, p), "MAIN_PRESET");
    if (acao == QLatin1String("PGPRESET_CONFIRM")) return responda(avulso.ConfirmePreset(chave, msg, p), "MAIN_PRESET");
    if (acao.startsWith(QLatin1String("MAIN_LOAD_IMPCFE")) || acao.startsWith(QLatin1String("MAIN_IMPCFE"))) {
        // The seller's code after the first "@", up to 8 characters; 0 without it.
        const qsizetype arroba = acao.indexOf(QLatin1Char('@'));
        const int32_t codigo = arroba < 0 ? 0 : TextoToInteiro(acao.mid(arroba + 1, 8));
        ImpressaoCFePOS impressao(*this);
        if (acao.startsWith(QLatin1String("MAIN_LOAD_IMPCFE"))) {
            impressao.PaginaAguardeImpressao(QString::number(codigo), p);
            resultado = true;
            return true;
        }
        resultado = impressao.ImprimaCFeUltimaVenda(chave, codigo, msg, p);
        if (!resultado)
            pagina::PaginaEscolha(msg + QStringLiteral("<br>Tentar novamente?"), QStringLiteral("Sim"),
                                  base() + QStringLiteral("veruzid.php/req?action=main_load_impcfe@") + QString::number(codigo),
                                  QStringLiteral("Não"), base() + QStringLiteral("veruzid.php"), true, p);
        return true;
    }
    return false;
}
