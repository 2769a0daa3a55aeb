#include "printers/tabelas_ecf.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/impfiscal.h"

#include <QFile>

QString TextoAliquotaECF(Valor aliquota) { return ValorToTexto(aliquota).rightJustified(5, '0'); }

int ECF_IndiceAliquota(Valor aliquota, bool icms) {
    const EstadoMain& e = frmMain();
    const QString procurada = (icms ? "T" : "S") + TextoAliquotaECF(aliquota);
    const int pos = int(e.AliquotasECF.indexOf(procurada));
    return pos >= 0 && pos < e.IndicesAliquotasECF.size() ? TextoToInteiro(e.IndicesAliquotasECF[pos]) : 0;
}

QString ECF_CodigoAliquota(Valor aliquota, bool icms) {
    const EstadoMain& e = frmMain();
    const int pos = int(e.AliquotasECF.indexOf((icms ? "T" : "S") + TextoAliquotaECF(aliquota)));
    return pos >= 0 && pos < e.IndicesAliquotasECF.size() ? e.IndicesAliquotasECF[pos] : QString();
}

int ECF_IndiceFormaPagamento(const QString& forma) {
    const EstadoMain& e = frmMain();
    const QString procurada = UpperCaseSemAcentos(forma.trimmed()).left(15);
    for (int i = 0; i < e.FormasPagamentoECF_Nomes.size() && i < e.FormasPagamentoECF_Numeros.size(); ++i)
        if (!procurada.isEmpty() && UpperCaseSemAcentos(e.FormasPagamentoECF_Nomes[i].trimmed()).left(15) == procurada)
            return TextoToInteiro(e.FormasPagamentoECF_Numeros[i]);
    return -1;
}

QString ECF_CodigoNaoFiscal(const QString& nome) {
    const TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
    const QString inicio = nome.left(13);
    for (int i = 0; i < t.Nomes.size() && i < t.Codigos.size(); ++i)
        if (!inicio.isEmpty() && t.Nomes[i].startsWith(inicio)) return t.Codigos[i];
    return {};
}

bool RelatoriosNomeadosDesligadosNestaVersao() {
    const QString marcador = "W61683203_v" + ReturnSoDigitos(frmMain().VersaoSistema) + ".SET";
    return QFile::exists(encontreArquivo(frmMain().PastaPrograma, marcador));
}

int ECF_IndiceRelatorioGerencial(const QString& titulo) {
    EstadoMain& e = frmMain();
    const uint16_t modelo = uint16_t(e.ModeloECF);
    if (e.ModoDFe()) return 0;
    const int padrao = modelo == 27 || modelo == 28 ? 0 : 1;
    if (!e.RelatoriosGerenciaisNomeados || RelatoriosNomeadosDesligadosNestaVersao()) return padrao;
    const QString chave = UpperCaseSemAcentos(titulo.trimmed());
    QStringList legendas;
    QString nome = chave;
    if (CarregueINI(caminho(e.PastaPrograma, "W61683203_LRG.SET"), legendas)) {
        const QString legenda = LeiaINI("LEGENDAS", chave, legendas);
        if (!legenda.isEmpty()) nome = UpperCaseSemAcentos(legenda);
    }
    QString resposta;
    ImpFiscal_CarregaRelatoriosGerenciais(uint16_t(e.PortaECF), resposta);
    const int pos = int(e.RelatoriosGerenciaisECF_Nomes.indexOf(nome));
    if (pos >= 0 && pos < e.RelatoriosGerenciaisECF_Indices.size()) {
        const int indice = TextoToInteiro(e.RelatoriosGerenciaisECF_Indices[pos]);
        if (indice > 0) return indice;
    }
    return padrao;
}
