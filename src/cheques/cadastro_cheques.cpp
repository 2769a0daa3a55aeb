#include "cheques/cadastro_cheques.h"

#include "common/bipe.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_cheques.h"
#include "data/records/registros_ordenados.h"

namespace {

// The bank data without mask characters must be digits only.
bool soDigitosCadastroCheques(const QString& texto) {
    const QString t = ReturnSoDigitos(texto);
    return !t.isEmpty() && t.size() == QString(texto).remove(u'-').remove(u'.').remove(u'/').remove(u' ').size();
}

}  // namespace

QString ArquivoChequesRelacionados() { return caminho(frmMain().PastaPDV, QStringLiteral("CHEQUES_PDV.DAT")); }

int GraveChequeRelacionado(const RegChequeRelacionado& registro) {
    return GraveRegistroOrdenado(ArquivoChequesRelacionados(), registro, true);
}

void CadastroCheques::saiaValor() {
    if (!valor.trimmed().isEmpty()) valor = ValorToTextoMilhar(2, TextoToValor(valor.trimmed()));
}

void CadastroCheques::saiaData() {
    if (!data.trimmed().isEmpty()) data = AjusteData(data.trimmed());
}

void CadastroCheques::limpe() { cnpj.clear(), banco.clear(), agencia.clear(), conta.clear(), numero.clear(), valor.clear(), nome.clear(), telefone.clear(), data.clear(); }

CadastroCheques::Campo CadastroCheques::registre() {
    cnpj = ReturnSoDigitos(cnpj);
    if (!CPFCNPJValido(cnpj)) {
        MostreMensagem(QStringLiteral("CPF/CNPJ Inválido! Certifique-se que digitou-o corretamente."));
        return Campo::CNPJ;
    }
    const struct { const QString& texto; const char* mensagem; Campo campo; } exigidos[] = {
        {banco, "Entre com o código do banco do cheque!", Campo::Banco},
        {agencia, "Entre com o número da agência bancária do cheque!", Campo::Agencia},
        {conta, "Entre com o número da conta corrente do cheque!", Campo::Conta},
        {numero, "Entre com o número do cheque!", Campo::Numero},
    };
    for (const auto& e : exigidos)
        if (!soDigitosCadastroCheques(e.texto)) {
            MostreMensagem(QString::fromUtf8(e.mensagem));
            return e.campo;
        }
    if (TextoToValor(valor.trimmed()).bruto() <= 0) {
        MostreMensagem(QStringLiteral("Valor do cheque inválido!"));
        return Campo::Valor;
    }
    if (!ValideData(data.trimmed())) return Campo::Data;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma informações?"), mtWarning, 0, mrYes,
                              BotoesMensagem(mbYes) | mbNo) == mrYes) {
        RegChequeRelacionado r;
        r.grave<"CAIXA">(turno_);
        r.grave<"VALOR">(TextoToValor(valor.trimmed()));
        r.grave<"BANCO">(banco.left(5));
        r.grave<"AGENCIA">(agencia.left(8));
        r.grave<"CONTA">(conta.left(10));
        r.grave<"NUMERO">(numero.left(10));
        r.grave<"CPFCNPJ">(cnpj.left(20));
        r.grave<"NOME">(nome.left(45));
        r.grave<"TELEFONE">(telefone.left(20));
        r.grave<"DATA_DEPOSITO">(data.trimmed().left(10));
        if (GraveChequeRelacionado(r) != 0)
            MostreMensagem(QStringLiteral("Erro ao salvar informações do cheque relacionado! Tecle ENTER para continuar."));
    }
    limpe();
    return Campo::Nenhum;
}
