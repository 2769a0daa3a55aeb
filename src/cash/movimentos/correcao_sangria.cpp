#include "cash/movimentos/correcao_sangria.h"

#include "cash/bd_caixa.h"
#include "cash/movimentos/sangrias.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/records/arquivo_registros.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

namespace {

// Ten digits of eight bytes of the digest.
QString dezDigitosCorrecao(const unsigned char* bytes) {
    uint64_t n = 0;
    for (int i = 0; i < 8; ++i) n = (n << 8) | bytes[i];
    return QStringLiteral("%1").arg(n % 10000000000ull, 10, 10, QLatin1Char('0'));
}

// The local record of the corrected withdrawal, found from the end of the file as the back office
// expects; a record that is not there leaves the file as it was.
void corrijaRegistroLocalSangria(int32_t turno, int32_t responsavel, Valor antigo, Valor novo) {
    const QString arquivo = ArquivoSangrias();
    if (!QFileInfo::exists(arquivo)) return;
    OpcoesTravaRede o;
    o.aguardar = true;
    // The movement screens write this file under the same lock.
    TravaArquivoControle trava(QStringLiteral("MOVIMENTOCAIXA"), o);
    auto a = trava ? abraArquivoRegistros(arquivo, RegSangria::Tamanho, ModoAbertura::LeituraEscrita) : nullptr;
    if (!a || !a->tomeParaMudanca()) {
        frmMain().BDLog(Utf8("Correção de sangria não aplicada ao arquivo local: ") + arquivo, false);
        return;
    }
    RegSangria r;
    for (int64_t p = a->quantidade() - 1; p >= 0; --p) {
        if (!a->posicione(p) || !a->leia(r.dados())) continue;
        if (r.leia<"COD_CAIXA">() != turno || r.leia<"DELETED">() != 0 || r.leia<"TIPO">() != TipoSangria::Sangria ||
            r.leia<"VALOR">() != antigo || r.leia<"CODPEMU_FUNCIONARIO">() != responsavel)
            continue;
        r.grave<"VALOR">(novo);
        if (a->posicione(p) && a->grave(r.dados())) a->sincronize();
        return;
    }
}

}  // namespace

QByteArray ChaveCorrecaoSangria(const QString& embaralhada) {
    const QString chave = embaralhada.trimmed().isEmpty()
                              ? QString()
                              : DesembaralheTexto(embaralhada.trimmed(), ConstantesVerificacao::ChaveCodigoOpcoes);
    if (!chave.isEmpty()) return chave.toUtf8();
    return QByteArray(ConstantesVerificacao::ChaveCorrecaoSangriaPadrao);
}

QString NovoPedidoCorrecao() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000u), 8, 10, QLatin1Char('0'));
}

QString ChaveGeradoraCorrecao() {
    const QString cnpj = ReturnSoDigitos(frmMain().CNPJ);
    return cnpj.size() == 14 ? cnpj.mid(10, 3) : QStringLiteral("000");
}

QString CalculeSenhaCorrecao(const PedidoCorrecaoSangria& p, const QByteArray& chave) {
    const QByteArray mensagem = (QString::number(p.numero) + u'|' + ValorToTextoPonto(p.errado) + u'|' +
                                 ValorToTextoPonto(p.correto) + u'|' + ReturnSoDigitos(p.pedido) + u'|' +
                                 ReturnSoDigitos(p.chaveGeradora))
                                    .toLatin1();
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (chave.isEmpty() ||
        !HMAC(EVP_sha256(), chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char*>(mensagem.constData()),
              size_t(mensagem.size()), resumo, &tamanho) ||
        tamanho < 16)
        return {};
    return dezDigitosCorrecao(resumo) + dezDigitosCorrecao(resumo + 8);
}

bool SenhaCorrecaoConfere(const QString& esperada, const QString& digitada) {
    const QByteArray a = esperada.toLatin1(), b = ReturnSoDigitos(digitada).toLatin1();
    return a.size() == 20 && b.size() == 20 && CRYPTO_memcmp(a.constData(), b.constData(), 20) == 0;
}

QString AgrupeDigitos(const QString& digitos, int grupo) {
    QStringList partes;
    for (int i = 0; i < digitos.size(); i += grupo) partes << digitos.mid(i, grupo);
    return partes.join(u'.');
}

bool GraveCorrecaoSangria(int32_t turno, int32_t operadorPemu, Valor novo, Valor antigo, int64_t numero) {
    ConsultaCaixa q;
    const auto falhe = [&](const QString& mensagem) {
        if (q.transacao) q.transacao->desfaca();
        if (q.consulta) frmMain().BDLog(mensagem + u' ' + q.erro(), false);
        MostreErro(mensagem);
        return false;
    };
    if (!q.crie() || !q.transacao->inicie()) return falhe(Utf8("Erro ao abrir informações da sangria a ser corrigida!"));
    q.prepare(QStringLiteral("SELECT CODPEMU_RESPONSAVEL, COD_CAIXA FROM SANGRIA_MAIN WHERE INDEXFIELD=:N"), {{"N", numero}});
    if (!BD().FB_OpenQuery(*q) || q->eof()) return falhe(Utf8("Erro ao abrir informações da sangria a ser corrigida!"));
    const int32_t responsavel = int32_t(q->campo(QStringLiteral("CODPEMU_RESPONSAVEL")).inteiro64());
    // The local record lives under the withdrawal's own shift, which a collection of earlier
    // shifts' withdrawals does not share with the screen.
    const int32_t turnoSangria = int32_t(q->campo(QStringLiteral("COD_CAIXA")).inteiro64());
    const int32_t codigo = BD().FB_ProximoGenID(*q, QStringLiteral("SANGRIA_CORRECAO_G1"));
    if (codigo <= 0) return falhe(Utf8("Erro ao atribuir novo código de transação ao registro!"));
    q.prepare(QStringLiteral("INSERT INTO SANGRIA_CORRECAO (INDEXFIELD, NUMERO_SANGRIA, COD_CAIXA, DATA_HORA, "
                             "CODPEMU_RESPONSAVEL, VALOR_ORIGINAL, NOVO_VALOR) VALUES (:INDEXFIELD, :NUMERO_SANGRIA, "
                             ":COD_CAIXA, :DATA_HORA, :CODPEMU_RESPONSAVEL, :VALOR_ORIGINAL, :NOVO_VALOR)"),
              {{"INDEXFIELD", codigo},
               {"NUMERO_SANGRIA", numero},
               {"COD_CAIXA", turno},
               {"DATA_HORA", ReturnSegundosAgora()},
               {"CODPEMU_RESPONSAVEL", operadorPemu},
               {"VALOR_ORIGINAL", antigo},
               {"NOVO_VALOR", novo}});
    if (!q->execute())
        return falhe(Utf8("(Sangria_Coleta) Erro SQL na inclusão de novo registro na tabela de correção de sangrias!"));
    // Still pending and still the value the screen showed: a collection or another correction
    // made meanwhile undoes this one whole.
    q.prepare(QStringLiteral("UPDATE SANGRIA_MAIN SET VALOR=:NOVO WHERE INDEXFIELD=:N AND COD_RECOLHIMENTO<=0 AND "
                             "VALOR=:ANTIGO"),
              {{"NOVO", novo}, {"N", numero}, {"ANTIGO", antigo}});
    if (!q->execute() || q->linhasAfetadas() != 1)
        return falhe(Utf8("(Sangria_Coleta) Erro SQL na atualização de registro na tabela de sangrias!"));
    if (!q.transacao->confirme()) return falhe(Utf8("(Sangria_Coleta) Erro SQL/Commit ao concretizar transação!"));
    corrijaRegistroLocalSangria(turnoSangria, responsavel, antigo, novo);
    return true;
}
