#include "cash/copia_lancamentos.h"

#include "cash/lancamentos.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_caixas.h"

#include <QByteArray>
#include <QFile>

#include <memory>

namespace {

// The processing window, when asked for, closed in every case.
class JanelaProcessando {
public:
    JanelaProcessando(bool mostrar, const QString& titulo) : mostrar_(mostrar) {
        if (mostrar_) frmMain().ProcessandoAbrir(titulo);
    }
    ~JanelaProcessando() {
        if (mostrar_) frmMain().ProcessandoFechar();
    }
    void progresso(int linha, int total) {
        if (mostrar_ && total > 0) frmMain().ProcessandoProgresso(linha * 100 / total);
    }

private:
    bool mostrar_;
};

}  // namespace

int Flush_Caixas_Lancamentos_ToDisk(int32_t turno, const QString& arquivo, bool mostrarProgresso) {
    EstadoMain& m = frmMain();
    if (QFile::exists(arquivo)) acessoArquivosRegistro().remova(arquivo);
    const QString funcao = QStringLiteral("Função: BD2Reg.Flush_Caixas_Lancamentos_ToDisk");
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryServer(q, tr);
    JanelaProcessando processando(mostrarProgresso, QStringLiteral("Buscando informações do caixa, aguarde..."));
    const QString sql = QStringLiteral("select * from CAIXAS_LANCAMENTOS where CODIGO_CAIXA=:T");
    q->definaSQL(sql);
    q->parametro("T", turno);
    if (!q->abra()) {
        m.BDLog(QStringLiteral("Erro SQL ao selecionar lançamentos do caixa ") + QString::number(turno) + '.' + '\r' + sql +
                    '\r' + funcao,
                true);
        return 0;
    }
    if (q->eof()) return 0;
    const int total = mostrarProgresso ? q->totalLinhas() : 0;
    const QString texto = QStringLiteral(" ao extrair lançamentos do caixa ") + QString::number(turno) + '.' + '\r' + sql +
                          '\r' + funcao;
    const QString nome = '"' + arquivo + '"';
    std::unique_ptr<ArquivoRegistros> a = acessoArquivosRegistro().crieNovo(arquivo, RegLancamentoCaixa::Tamanho);
    if (!a) {
        m.BDLog(QStringLiteral("Erro em disco no arquivo temporário ") + nome + texto, true);
        return 0;
    }
    // Written in blocks; the file goes when one fails.
    constexpr int PorBloco = 256;
    QByteArray bloco;
    int64_t gravados = 0;
    const auto descarregue = [&] {
        const int64_t n = bloco.size() / RegLancamentoCaixa::Tamanho;
        if (n == 0) return true;
        const bool ok = a->posicione(gravados) && a->grave(bloco.constData(), n);
        gravados += n;
        bloco.clear();
        return ok;
    };
    const auto falhe = [&] {
        m.BDLog(QStringLiteral("Erro DE GRAVAÇÃO em disco no arquivo temporário ") + nome + texto, true);
        a.reset();
        acessoArquivosRegistro().remova(arquivo);
        return 0;
    };
    int copiados = 0;
    RegLancamentoCaixa registro;
    for (; !q->eof(); q->proximo()) {
        LeiaLinhaLancamento(*q, registro);
        bloco.append(registro.dados(), RegLancamentoCaixa::Tamanho);
        if (bloco.size() >= RegLancamentoCaixa::Tamanho * PorBloco && !descarregue()) return falhe();
        processando.progresso(++copiados, total);
    }
    if (!descarregue()) return falhe();
    return copiados;
}
