#include "dfe/fila/opcoes_spooler.h"

#include "common/arquivos_opcoes.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"

SpoolerSerie& spoolerNFCe() {
    static SpoolerSerie s;
    return s;
}

SpoolerSerie& spoolerNFe() {
    static SpoolerSerie s;
    return s;
}

namespace {

bool carregue(const char* nome, const QString& maquina, SpoolerSerie& s) {
    s = SpoolerSerie();
    for (const QString& linha : CarregueArquivoOpcoes(QString::fromLatin1(nome)).linhas) {
        if (!linha.startsWith(QLatin1String("SPOOLER="))) continue;
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, linha.mid(linha.indexOf(u'=') + 1), campos, 2);
        if (campos[0] != maquina) continue;
        s.Maquina = maquina;
        s.Serie = int(OpcaoInteiro(campos[1]));
        return true;
    }
    return false;
}

}  // namespace

bool CarregueSpoolerWC6169070(const QString& maquina) {
    if (carregue("WC6169070.PEMU", maquina, spoolerNFCe())) return true;
    if (frmMain().ModoNFCe())
        MostreErro(QStringLiteral("ATENÇÃO\r\rA máquina \"") + maquina +
                   QStringLiteral("\" NÃO foi definida nas configurações do módulo gerencial como SERVIDORA dos PDVs para "
                                  "emissão de documentos fiscais! Por favor, informe este erro para a administração para "
                                  "que as configurações sejam definidas corretamente!"));
    return false;
}

bool CarregueSpoolerWC6169081(const QString& maquina) { return carregue("WC6169081.PEMU", maquina, spoolerNFe()); }
