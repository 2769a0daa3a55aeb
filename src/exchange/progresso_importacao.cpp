#include "exchange/progresso_importacao.h"

#include "cash/fechamento/exclusividade_fechamento.h"
#include "common/arquivos.h"
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "coupon/opn.h"
#include "exchange/atualizacao_dados.h"

#include <QDir>
#include <QFile>

void ProgressoImportacao::definaPasta(const QString& pasta) {
    pasta_ = pasta;
    mudou();
}

void ProgressoImportacao::definaAtual(const QString& texto) {
    RelatorioImportacao::definaAtual(texto);
    mudou();
}

void ProgressoImportacao::acrescenteAtual(const QString& texto) {
    RelatorioImportacao::acrescenteAtual(texto);
    mudou();
}

void ProgressoImportacao::progresso(int percentual) {
    barra_ = percentual;
    mudou();
}

void ProgressoImportacao::cancele() {
    if (executando_) return;
    fim_ = Fim::Cancelado;
    mudou();
}

void ProgressoImportacao::encerre() {
    executando_ = false;
    fim_ = Fim::Ok;
    mudou();
}

void ProgressoImportacao::rodeEtapas(std::span<const Etapa> etapas) {
    for (const Etapa& e : etapas) {
        if (!e.ativa) continue;
        barra_ = 0;
        definaAtual(e.titulo);
        if (e.importe) e.importe();
        if (e.total > 0) barraTotal_ = e.total;
        mudou();
    }
}

bool ProgressoImportacao::confiraUnidade(const QString& unidadeAusente, const QString& semDisco) {
    QString origem = pasta_.trimmed();
    if (!origem.endsWith(QLatin1Char('/')) && !origem.endsWith(QLatin1Char('\\'))) origem += QLatin1Char('/');
    pasta_ = origem;
    if (!UnidadePronta(origem, unidadeAusente, semDisco)) {
        mudou();
        return false;
    }
    return true;
}

bool ProgressoImportacao::confiraPasta(const QString& unidadeAusente, const QString& semDisco,
                                       const QString& semArquivosFIP, const QString& semArquivosPEMU) {
    if (!confiraUnidade(unidadeAusente, semDisco)) return false;
    const QString origem = pasta_;
    fip_ = UtilizarImportacaoFormato_FIP();
    const QString extensao = fip_ ? QStringLiteral("FIP") : QStringLiteral("PEMU");
    if (!QFile::exists(encontreArquivo(origem, QStringLiteral("CLIENTES.") + extensao))) {
        MostreInformacao((fip_ ? semArquivosFIP : semArquivosPEMU).arg(origem));
        mudou();
        return false;
    }
    return true;
}

bool ProgressoImportacao::copieParaTemporaria(
    const std::function<QString(const QString& pasta, const QString& arquivo)>& erroLeitura) {
    const EstadoMain& e = frmMain();
    const QString extensao = fip_ ? QStringLiteral("FIP") : QStringLiteral("PEMU");
    ApagueArquivosMascara(caminho(e.PastaTemp, QStringLiteral("*.") + extensao));
    for (const QString& nome : ListaArquivosMascara(caminho(pasta_, QStringLiteral("*.") + extensao))) {
        if (!CopieArquivo(caminho(pasta_, nome), caminho(e.PastaTemp, nome))) {
            MostreErro(erroLeitura(pasta_, nome));
            encerre();
            return false;
        }
    }
    return true;
}

bool ProgressoImportacao::tomeExclusividade() {
    if (CupomAbertoEmOutroPDV()) {
        MostreInformacao(QStringLiteral("Existe(m) venda(s) sendo realizada(s) neste momento impossibilitando a "
                                        "execução deste procedimento!"));
        encerre();
        return false;
    }
    if (TurnoEmFechamento() > 0) {
        MostreInformacao(QStringLiteral("Atualização não será realizada pois existe um caixa em fechamento neste momento!"));
        encerre();
        return false;
    }
    QString motivo;
    OpcoesTravaRede trava;
    trava.motivo = &motivo;
    if (!TravarAtualizacaoDados(trava)) {
        MostreInformacao(QStringLiteral("Atualização de dados em andamento em outra estação (%1)!").arg(motivo));
        encerre();
        return false;
    }
    return true;
}

void ProgressoImportacao::libereExclusividade() { LiberarAtualizacaoDados(); }
