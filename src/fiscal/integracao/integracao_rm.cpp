#include "fiscal/integracao/integracao_rm.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "partners/exports/destino_exportacao.h"

#include <QFile>

namespace {

const QString Secao = QStringLiteral("CONFIGURACAO RMSISTEMAS");
const QString Coligada = QStringLiteral("COLIGADA"), Filial = QStringLiteral("FILIAL"),
              Maquina = QStringLiteral("Nº MAQUINA");

}  // namespace

QString IntegracaoRM::ArquivoConfiguracao() {
    return caminho(frmMain().PastaDados, QStringLiteral("INTEGRACAO_RMSISTEMAS.INI"));
}

void IntegracaoRM::FormCreate() {
    config = {};
    QStringList ini;
    if (CarregueINI(ArquivoConfiguracao(), ini)) {
        config.coligada = LeiaINI(Secao, Coligada, ini).trimmed().toUpper();
        config.filial = LeiaINI(Secao, Filial, ini).trimmed().toUpper();
        config.maquina = LeiaINI(Secao, Maquina, ini).trimmed().toUpper();
        return;
    }
    const QString tracos = QStringLiteral("; ") + QString(67, u'-');
    NovoINI(ArquivoConfiguracao(), ini);
    ini << tracos << QStringLiteral("; PDV - Integração com o sistema contábil RM Sistemas")
        << QStringLiteral("; *************************************")
        << QStringLiteral("; Este arquivo contém configurações do sistema e só deve ser alterado")
        << QStringLiteral("; com instruções da Software House.") << tracos;
    GraveINI(Secao, Coligada, QString(), ini);
    GraveINI(Secao, Filial, QString(), ini);
    GraveINI(Secao, Maquina, QString(), ini);
    SalveINI(ini);
}

bool IntegracaoRM::btnGoClick() {
    if (!AguardeDestinoExportacao(Destino, false)) return false;
    if (!config.completa()) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rO arquivo INTEGRACAO_RMSISTEMAS.INI não esta configurado.\r"
                                      "Preencha corretamente o arquivo para proseguir."));
        return false;
    }
    EstadoMain& m = frmMain();
    config.filial = config.filial.rightJustified(25, u'0');
    QStringList linhas;
    bool ok = false;
    if (ValideData(De) && ValideData(ate)) {
        m.MostrarStatus(QStringLiteral("Processando, aguarde..."));
        ok = MonteLinhasRM(DataToDiaSerial(De), DataToDiaSerial(ate), config, linhas);
    }
    if (ok) {
        const QString nome = NomeArquivoRM(relogio().agora());
        const QString temporario = caminho(m.PastaTemp, nome);
        CriePastas(m.PastaTemp);
        if (!GraveArquivoTexto(temporario, linhas.join(QStringLiteral("\r\n")))) {
            m.MostrarStatus({});
            MostreMensagem(QStringLiteral("Espaço insuficiente/erro no disco local ao salvar arquivo de depósito"));
            ok = false;
        } else {
            m.MostrarStatus(QStringLiteral("Copiando arquivos para: ") + Destino);
            CopieParaDestinoExportacao(temporario, Destino);
            QFile::remove(temporario);
        }
    }
    m.MostrarStatus({});
    if (ok) MostreInformacao(QStringLiteral("Exportação gerada com sucesso!"));
    else MostreErro(QStringLiteral("A Integração não conseguiu processar o período informado"));
    return ok;
}
