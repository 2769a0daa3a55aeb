#include "data/regras_conexao.h"

#include "common/caminhos.h"
#include "common/texto.h"
#include "common/valores.h"

QString MonteStringConexao(ConfigBancoDados& config, const QString& pasta, const QString& arquivo,
                           bool hostLocalhostDepois) {
    if (config.Maquina == QLatin1String("LOCALHOST") && config.Porta == 3050) config.Maquina.clear();
    QString texto;
    if (!config.Maquina.isEmpty()) {
        texto = config.Maquina + '/' + QString::number(config.Porta) + ':' + caminho(pasta, arquivo);
    } else {
        // The file may come from another system, and the settings keep folders in capitals: find
        // it whatever the case of its folders and of its name.
        texto = encontreArquivo(caminho(pasta, arquivo));
    }
    if (hostLocalhostDepois && config.Maquina.isEmpty()) config.Maquina = QStringLiteral("LOCALHOST");
    return texto;
}

int NumeroVersaoFirebird(const QString& versao) { return TextoToInteiro(ReturnSoDigitos(versao)); }

bool VersaoFirebirdAceita(const QString& versao) { return NumeroVersaoFirebird(versao) > 211; }

QString MensagemVersaoFirebirdRecusada(const QString& versao) {
    return QStringLiteral("Versão do gerenciado do banco de dados FIREBIRD (v") + versao +
           QStringLiteral(") diferente da exigida pelo sistema (v2.1.2 ou >). Faça a atualização do "
                          "mesmo e tente novamente!");
}

bool ValideDataServidor(QString& data) {
    if (data.size() <= 7 || !data.contains('/')) return false;
    QString resto = data;
    const auto corte = [&resto]() {
        const qsizetype barra = resto.indexOf('/');
        const QString parte = barra < 0 ? resto : resto.left(barra);
        resto = barra < 0 ? QString() : resto.mid(barra + 1);
        return TextoToInteiro(parte);
    };
    const int dia = corte();
    const int mes = corte();
    const int ano = TextoToInteiro(resto);
    if (dia == 0 || mes == 0 || ano == 0 || ano < 2013) return false;
    data = IntToStrZeros(2, dia) + '/' + IntToStrZeros(2, mes) + '/' + IntToStrZeros(4, ano);
    return true;
}
