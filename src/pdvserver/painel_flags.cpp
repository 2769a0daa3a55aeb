#include "pdvserver/painel_flags.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"

void PainelFlags::ListeFlags() {
    const int lembrada = selecionada_;
    linhas_.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM FLAGS ORDER BY EXPIRACAO  ASC"));
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) {
            const Valor expiracao = q->campo(QStringLiteral("EXPIRACAO")).valor();
            QString validade = QStringLiteral("(N/D)");
            if (expiracao > Valor()) {
                QString data, hora;
                SegundosToDataHoraTextos(expiracao, data, hora);
                validade = data.left(5) + QStringLiteral(" - ") + hora;
            }
            linhas_ << Linha{q->campo(QStringLiteral("CHAVE")).texto(), q->campo(QStringLiteral("VALOR")).texto(),
                             validade};
        }
    q->feche();
    t->confirme();
    selecionada_ = linhas_.isEmpty() ? 0 : std::min(lembrada, int(linhas_.size()) - 1);
    MostreDetalheFlag();
}

void PainelFlags::selecione(int linha) {
    selecionada_ = std::max(0, linha);
    MostreDetalheFlag();
}

void PainelFlags::MostreDetalheFlag() {
    const bool existe = selecionada_ < linhas_.size();
    detalheChave = existe ? linhas_[selecionada_][0] : QString();
    detalheValor = existe ? linhas_[selecionada_][1] : QString();
}

bool PainelFlags::ExcluaFlagSelecionado() {
    if (selecionada_ >= linhas_.size() || linhas_[selecionada_][0].isEmpty()) {
        MostreMensagem(QStringLiteral("Selecione um registro válido para ser eliminado!"));
        return false;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // Key and holder as parameters: any text a till took a flag under deletes only that row.
    q->definaSQL({QStringLiteral(" DELETE FROM FLAGS WHERE CHAVE = :CHAVE"), QStringLiteral(" AND VALOR = :VALOR")});
    q->parametro(QStringLiteral("CHAVE"), linhas_[selecionada_][0]);
    q->parametro(QStringLiteral("VALOR"), linhas_[selecionada_][1]);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) {
        MostreMensagem(QStringLiteral("Erro SQL na exclusão de registro na tabela \"FLAGS\""));
        return false;
    }
    ListeFlags();
    return true;
}
