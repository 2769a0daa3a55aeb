#include "fiscal/legal/tela_vendas_periodo.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmsavefile_main.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "fiscal/legal/vendas_periodo.h"

#include <QFileInfo>

namespace tela_vendas_periodo {

const QString NaoEncontrado = QStringLiteral(
    "O arquivo contendo os dados do contabilista não foi encontrado. Verifique no RAZI VOR se o cadastro está devidamente "
    "preenchido e faça a exportação de dados para a  pista.");
const QString NaoValidado = QStringLiteral(
    "O arquivo contendo os dados do contabilista não foi validado. Entre em contato com a PEMU Sistemas para maiores "
    "informações.");

QString telefone(const QString& t) {
    if (t.trimmed().isEmpty()) return {};
    return u'(' + t.mid(0, 2) + QStringLiteral(") ") + t.mid(2, 4) + u'-' + t.mid(6, 4);
}

}  // namespace tela_vendas_periodo

TelaVendasPeriodo::TelaVendasPeriodo() : Msg(tela_vendas_periodo::NaoEncontrado) {
    De = QStringLiteral("01") + ReturnDataAtual().mid(2);
    Ate = ReturnUltimoDiaMes(De);
    DataInventario = Ate;
    if (QFileInfo::exists(ArquivoContabilista())) CarregueDadosContabilista();
}

void TelaVendasPeriodo::CarregueDadosContabilista() {
    QStringList l;
    dadosContabilista.clear();
    paginaDados = CarregueListaComControle(ArquivoContabilista(), l, ConstantesVerificacao::ListaOpcoesP1,
                                           ConstantesVerificacao::ListaOpcoesP2);
    if (!paginaDados) {
        Msg = tela_vendas_periodo::NaoValidado;
        return;
    }
    auto valor = [&](const char* chave) {
        return ReturnRestoItemPrefixo(l, QStringLiteral("CONTABILISTA.") + QLatin1String(chave) + u'=').trimmed();
    };
    auto documento = [](const QString& d) { return d.isEmpty() ? d : FormateCPFCNPJInt64(TextoToValor(d)); };
    dadosContabilista = {
        QStringLiteral("Razão social: ") + valor("DADOS.RAZAO"),
        QStringLiteral("CNPJ: ") + documento(valor("DADOS.CNPJ")),
        QStringLiteral("Contador: ") + valor("DADOS.CONTADOR"),
        QStringLiteral("CPF: ") + documento(valor("DADOS.CPF")),
        QStringLiteral("CRC: ") + valor("DADOS.CRC"),
        QStringLiteral("Endereço: ") + valor("ENDERECO.LOGRADOURO") + QStringLiteral(", ") +
            FormateTextoMilhar(valor("ENDERECO.NUMERO"), 0) + u' ' + valor("ENDERECO.COMPLEMENTO"),
        QStringLiteral("Bairro: ") + valor("ENDERECO.BAIRRO"),
        QStringLiteral("Município: ") + valor("ENDERECO.MUNICIPIO") + QStringLiteral(" - ") + valor("ENDERECO.UF") +
            QStringLiteral("  CEP: ") + valor("ENDERECO.CEP"),
        QStringLiteral("Telefone: ") + tela_vendas_periodo::telefone(valor("CONTATO.TELEFONE")) + QStringLiteral("  Fax: ") +
            tela_vendas_periodo::telefone(valor("CONTATO.FAX")),
        QStringLiteral("E-mail: ") + valor("CONTATO.EMAIL"),
    };
}

void TelaVendasPeriodo::SaiaDe() {
    De = AjusteData(De);
    Ate = ReturnUltimoDiaMes(De);
}

void TelaVendasPeriodo::SaiaAte() { Ate = AjusteData(Ate); }

void TelaVendasPeriodo::InventarioChange() {
    if (Inventario == 1) DataInventario = DiaSerialToData(ReturnDiaSerialHoje() - 1);
}

bool TelaVendasPeriodo::btnOkClick() {
    ultimoArquivo.clear();
    auto falhe = [this](const QString& m, const char* campo) {
        MostreErro(m);
        campoComFoco = QLatin1String(campo);
        return false;
    };
    if (!QFileInfo::exists(ArquivoContabilista()))
        return falhe(QStringLiteral("O arquivo contendo os dados do contabilista não foi encontrado.\r\rEntre em contato com "
                                    "a PEMU Sistemas para maiores informações."),
                     "De");
    if (!DataValida(De)) return falhe(QStringLiteral("Data inválida"), "De");
    if (!DataValida(Ate)) return falhe(QStringLiteral("Data inválida"), "Ate");
    if (!PeriodoValido(De, Ate)) return falhe(QStringLiteral("Período inválido"), "De");
    if (Inventario == 1 && !DataValida(DataInventario)) return falhe(QStringLiteral("Data inválida"), "DataInventario");
    if (Inventario == 0) DataInventario.clear();
    QStringList l;
    if (!CarregueListaComControle(ArquivoContabilista(), l, ConstantesVerificacao::ListaOpcoesP1,
                                  ConstantesVerificacao::ListaOpcoesP2)) {
        MostreInformacao(tela_vendas_periodo::NaoValidado);
        return false;
    }
    OpcoesVendasPeriodo o;
    o.de = DataToDiaSerial(De);
    o.ate = DataToDiaSerial(Ate);
    o.perfil = Perfil;
    o.finalidade = Finalidade;
    o.inventario = Inventario == 1;
    o.dataInventario = o.inventario ? DataToDiaSerial(DataInventario) : 0;
    ResultadoVendasPeriodo r;
    QString arquivo;
    if (!GereArquivoVendasPeriodoMenuFiscal(o, NumeroLaudo, r, &arquivo)) {
        MostreErro(r.erro);
        campoComFoco = QStringLiteral("De");
        return false;
    }
    // The generated-file screen keeps its copy in the program's folder and drops the temporary one.
    const QString nome = QFileInfo(arquivo).fileName();
    if (!TfrmSaveFile_Main::MostreArquivoGerado(arquivo, nome)) return false;
    ultimoArquivo = frmMain().PastaPrograma + nome + QStringLiteral(".txt");
    return true;
}
