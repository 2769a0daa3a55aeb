#include "pumps/arquivo_manutbombas.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "common/caminhos.h"
#include "common/dialogs/frmsavefile_main.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/assinatura_ead.h"
#include "pumps/intervencoes_bombas.h"
#include "pumps/linha_encerrantes.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

QString cnpjEmpresa() { return IntToStrZeros(14, TireMascara(frmMain().CNPJ).toLongLong()); }
QString ieEmpresa() { return AlinheTextoEsquerda(TireMascara(frmMain().InscricaoEstadual).left(14), 14); }

}  // namespace

bool LinhasArquivoManutBombas(int32_t de, int32_t ate, QStringList& linhas, QString& falha) {
    linhas.clear();
    falha.clear();
    std::vector<IntervencaoBico> intervencoes;
    int manutencoes = 0;
    if (!LeiaIntervencoesPeriodo(de, ate, intervencoes, falha, &manutencoes)) return false;
    if (manutencoes == 0) {
        falha = SemManutencoesNoPeriodo;
        return false;
    }
    QStringList b2;
    if (!RegistrosB2(intervencoes, b2, falha)) return false;
    if (b2.isEmpty()) {
        falha = SemBicosNoPeriodo;
        return false;
    }
    linhas << QStringLiteral("B1") + cnpjEmpresa() + ieEmpresa() + QString(14, u' ') +
                  AlinheTextoEsquerda(frmMain().RazaoSocial.left(50), 50);
    linhas << b2;
    linhas << QStringLiteral("B9") + cnpjEmpresa() + ieEmpresa() + IntToStrZeros(6, b2.size());
    return true;
}

bool GereArquivoManutBombas(int32_t de, int32_t ate) {
    QStringList linhas;
    QString falha;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(
        QString::fromUtf8("Retornando informações das manutenções de bombas realizadas no período, aguarde..."));
    const bool leu = LinhasArquivoManutBombas(de, ate, linhas, falha);
    e.ProcessandoFechar();
    if (!leu) {
        if (falha == SemBicosNoPeriodo) MostreMensagem(falha);
        else MostreInformacao(falha);
        return false;
    }
    const QString arquivo = caminho(e.PastaTemp, QStringLiteral("ManutBombas.txt"));
    QDir().mkpath(e.PastaTemp);
    QFile::remove(arquivo);
    switch (GraveLinhasAssinadasEAD(arquivo, std::move(linhas))) {
    case FalhaArquivoAssinado::Nenhuma: break;
    case FalhaArquivoAssinado::Gravacao:
        MostreErro(QString::fromUtf8("Erro em disco ao gravar o arquivo ") + arquivo + QStringLiteral("!"));
        return false;
    // No unsigned file is ever handed on (the signer told the operator why).
    case FalhaArquivoAssinado::Assinatura: return false;
    }
    return TfrmSaveFile_Main::MostreArquivoGerado(arquivo, QStringLiteral("MANUTENCAO_BOMBAS"));
}

bool DiferencasManutencaoDesdeCupom(int32_t cupom, QStringList& linhas) {
    linhas.clear();
    if (!frmMain().BDServerConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select b.BICO_NUMEROLMC, b.DIFERENCA from MANUTENCAOBOMBA_MAIN m join MANUTENCAOBOMBA_BICOS b "
                                "on b.INDEXFIELD = m.INDEXFIELD where m.DELETED = 'F' and b.DELETED = 'F' and "
                                "m.INDEXFIELD_ULTIMOCUPOMEMITIDO >= :CUPOM order by m.INDEXFIELD"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (!BD().FB_OpenQuery(*q)) return false;
    QList<int32_t> ordem;
    QHash<int32_t, Valor> somas;
    for (; !q->eof(); q->proximo()) {
        const int32_t bico = q->campo(QStringLiteral("BICO_NUMEROLMC")).inteiro();
        if (!somas.contains(bico)) ordem << bico;
        somas[bico] += q->campo(QStringLiteral("DIFERENCA")).valor();
    }
    for (const int32_t bico : std::as_const(ordem))
        linhas << DelimitadorCampos + QString::number(bico) + DelimitadorCampos + DelimitadorCampos +
                      ValorToTexto3Dec(somas.value(bico)) + DelimitadorCampos;
    return true;
}

bool RelatorioDescontinuidadeEncerrantes(int32_t dia, QStringList& linhas) {
    linhas.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select b.BICO_NUMEROLMC, b.ENCERRANTE_ANTERIOR, b.ENCERRANTE_POSTERIOR from "
                                "MANUTENCAOBOMBA_MAIN m join MANUTENCAOBOMBA_BICOS b on b.INDEXFIELD = m.INDEXFIELD where "
                                "m.DATA_LANCAMENTO = :DIA and m.DELETED = 'F' and b.DELETED = 'F' order by m.INDEXFIELD"));
    q->parametro(QStringLiteral("DIA"), dia);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        linhas << QStringLiteral("#CE:") + LinhaEncerrantes(q->campo(QStringLiteral("BICO_NUMEROLMC")).inteiro(),
                                                            q->campo(QStringLiteral("ENCERRANTE_ANTERIOR")).valor(),
                                                            q->campo(QStringLiteral("ENCERRANTE_POSTERIOR")).valor(), Valor());
    return true;
}
