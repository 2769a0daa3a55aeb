#include "cash/caixas.h"

#include "cash/bd_caixa.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

namespace {

QString arquivo() { return ArquivoCaixas(); }

}  // namespace

QString ArquivoCaixas() { return ArquivoDados(QStringLiteral("CAIXAS.DAT")); }

bool LeiaRegCaixa(int32_t codigo, RegCaixa& caixa) { return LeiaPorChave(arquivo(), codigo, caixa) >= 0; }

bool ListeCaixas(QList<RegCaixa>& caixas) {
    caixas.clear();
    return VarraArquivo<LayoutCaixa>(arquivo(), [&](const RegCaixa& r, int64_t) {
               caixas << r;
               return false;
           }) != FimVarredura::SemArquivo;
}

QString DescricaoCaixaBD(int32_t codigo) {
    RegCaixa r;
    if (LeiaRegCaixa(codigo, r)) return r.leia<"DESCRICAO">();
    return QStringLiteral("CAIXA BD ") + QString::number(codigo) + QString::fromUtf8(" Ñ ENCONTRADO");
}

int32_t NovoCodigoCaixa() {
    const int32_t ultima = UltimaChave(arquivo(), RegCaixa::Tamanho);
    if (ultima == -1) return -1;
    int32_t codigo = ultima < 0 ? 1 : ultima + 1;  // a file that cannot be opened starts at 1
    RegCaixa r;
    while (LeiaRegCaixa(codigo, r)) ++codigo;
    return codigo;
}

uint8_t GraveRegCaixa(const RegCaixa& caixa) {
    TravaCadastro trava(QString::fromLatin1(TravaCaixas));
    if (!trava.obtida()) return ResultadoGravacao::ErroAberturaEspaco;
    const int32_t lugar = RegraveRegistro<LayoutCaixa>(arquivo(), caixa.chave(), [&](RegCaixa& r) {
        r = caixa;
        return true;
    });
    if (lugar >= 0) return ResultadoGravacao::Ok;
    if (lugar == LeituraChave::Ausente || lugar == LeituraChave::SemArquivo)
        return GraveRegistroOrdenado(arquivo(), caixa, true);
    return lugar == LeituraChave::ErroEscrita ? ResultadoGravacao::ErroEscrita : ResultadoGravacao::ErroAberturaEspaco;
}

bool MarqueCaixaExcluido(int32_t codigo) {
    TravaCadastro trava(QString::fromLatin1(TravaCaixas));
    return trava.obtida() && RegraveRegistro<LayoutCaixa>(arquivo(), codigo, [](RegCaixa& r) {
                                 r.grave<"DELETED">(true);
                                 return true;
                             }) >= 0;
}

int32_t CaixaReservadoAcerto() {
    QList<RegCaixa> caixas;
    ListeCaixas(caixas);
    for (const RegCaixa& r : caixas)
        if (!r.leia<"DELETED">() && r.leia<"ACERTO">() == 1) return r.chave();
    return -1;
}

bool CaixaSemBicos(int32_t codigoPemu) {
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(frmMain().PastaDados, "CAIXASSB.DAT"), linhas)) return false;
    const QString codigo = QString::number(codigoPemu);
    for (const QString& l : linhas)
        if (TireEspacos(l) == codigo) return true;
    return false;
}

bool ExporteCaixasParaBD(const std::function<void(int)>& progresso) {
    QList<RegCaixa> caixas;
    if (!ListeCaixas(caixas)) return false;
    ConsultaCaixa q;
    if (!q.crie() || !q.transacao->inicie()) return false;
    const auto falhe = [&] {
        frmMain().BDLog(QStringLiteral("Erro ao exportar CAIXAS.DAT para CAIXAS_MAIN: ") + q.erro(), false);
        q.transacao->desfaca();
        return false;
    };
    q.prepare(QStringLiteral("UPDATE CAIXAS_MAIN SET DELETED = 'T'"));
    if (!q->execute()) return falhe();
    // The description comes from the back office's files: it travels as a parameter.
    const QString grava = QStringLiteral(
        "UPDATE OR INSERT INTO CAIXAS_MAIN (INDEXFIELD, DELETED, CODIGOPEMU, DESCRICAO) "
        "VALUES (:INDEXFIELD, :DELETED, :CODIGOPEMU, :DESCRICAO) MATCHING (INDEXFIELD)");
    for (int i = 0; i < caixas.size(); ++i) {
        const RegCaixa& r = caixas[i];
        q.prepare(grava, {{"INDEXFIELD", r.chave()},
                          {"DELETED", BoolToTF(r.leia<"DELETED">())},
                          {"CODIGOPEMU", r.leia<"CODIGOPEMU">()},
                          {"DESCRICAO", r.leia<"DESCRICAO">()}});
        if (!q->execute()) return falhe();
        if (progresso) progresso(int((i + 1) * 100 / caixas.size()));
    }
    q->feche();
    if (!q.transacao->confirme()) return falhe();
    return true;
}
