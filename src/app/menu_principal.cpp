#include "app/menu_principal.h"

#include "app/aberturas_funcionarios.h"
#include "app/caixa_programa.h"
#include "app/frmconfig_main.h"
#include "app/frmmain.h"
#include "app/vendas_programa.h"
#include "common/mensagens.h"
#include "payment/tef/menus_tef.h"
#include "registry/ponto/ponto.h"

namespace {

// The menus, left to right; each entry names its menu.
QString m(const char* texto) { return QString::fromUtf8(texto); }

void abraConfiguracoes(TfrmMain& principal) { TfrmConfig_Main::Exiba(principal); }
void abraCalculadora(TfrmMain&) { TfrmMain::AbrirCalculadora(); }
void saia(TfrmMain& principal) { principal.close(); }
void abraManutencao(TfrmMain&) { AbraManutencao(); }
void abraModuloTEF(TfrmMain&) { AbraModuloTEF(); }
void abraPonto(TfrmMain&) { ExibaPontoPDV(); }

}  // namespace

const std::vector<EntradaMenu>& EntradasMenu() {
    static const std::vector<EntradaMenu> entradas = {
        {m("&Movimento"), m("&Vendas"), m("Vendas"), QKeySequence(Qt::Key_F2), &AbraVendas, true},
        {m("&Movimento"), m("Ca&ixas"), m("Caixas"), QKeySequence(Qt::Key_F3), &AbraCadastroCaixas, true},
        {m("&Movimento"), m("&Abrir novo caixa"), m("Abertura de caixa"), {}, &AbraNovoCaixa},
        {m("&Movimento"), m("&Outros lançamentos"), m("Lançamentos do caixa"), {}, &AbraOutrosLancamentos},
        {m("&Movimento"), m("&Despesas"), m("Despesas"), {}, {}},
        {m("&Movimento"), m("&Fechar caixa"), m("Fechamento de caixa"), QKeySequence(Qt::Key_F4), {}, true},
        {m("&Movimento"), m("&Resumo de caixa"), m("Resumo de caixa"), {}, {}},
        {m("&Movimento"), m("Módulo &TEF"), m("Módulo TEF"), {}, &abraModuloTEF},
        {m("&Movimento"), m("Vale-&frete"), m("Vale-frete"), {}, {}},
        {m("&Movimento"), m("&Ponto"), m("Ponto"), {}, &abraPonto},

        {m("&Cadastros"), m("&Produtos"), m("Cadastro de produtos"), QKeySequence(Qt::Key_F5), {}, true},
        {m("&Cadastros"), m("&Combustíveis"), m("Cadastro de combustíveis"), {}, {}},
        {m("&Cadastros"), m("&Tanques"), m("Cadastro de tanques"), {}, {}},
        {m("&Cadastros"), m("&Bicos"), m("Cadastro de bicos"), {}, {}},
        {m("&Cadastros"), m("&Formas de pagamento"), m("Cadastro de formas de pagamento"), {}, {}},
        {m("&Cadastros"), m("F&uncionários"), m("Cadastro de funcionários"), QKeySequence(Qt::Key_F6), {}, true},
        {m("&Cadastros"), m("C&lientes"), m("Cadastro de clientes"), QKeySequence(Qt::Key_F7), {}, true},
        {m("&Cadastros"), m("Lista de clie&ntes"), m("Lista de clientes"), {}, {}},

        {m("&Fiscal"), m("&Menu Fiscal"), m("Menu Fiscal"), QKeySequence(Qt::Key_F8), {}, true},
        {m("&Fiscal"), m("&Redução Z"), m("Registro de reduções Z"), {}, {}},
        {m("&Fiscal"), m("&Arquivo magnético"), m("Arquivos fiscais"), {}, {}},
        {m("&Fiscal"), m("&Histórico de cupons"), m("Histórico de cupons"), {}, {}},
        {m("&Fiscal"), m("&Documentos eletrônicos"), m("Documentos fiscais eletrônicos"), {}, {}},

        {m("&Bombas"), m("&Atualização de preços nas bombas"), m("Preços nas bombas"), {}, {}},
        {m("&Bombas"), m("A&ferições"), m("Aferições"), {}, {}},
        {m("&Bombas"), m("&Manutenção de bombas"), m("Manutenção de bombas"), {}, {}},
        {m("&Bombas"), m("&Entrada de combustível"), m("Entrada de combustível"), {}, {}},
        {m("&Bombas"), m("Medição de &tanques"), m("Medição de tanques"), {}, {}},

        {m("C&heques"), m("&Consultar cheque"), m("Consulta de cheques"), {}, {}},
        {m("C&heques"), m("&Histórico de cheques"), m("Histórico de cheques"), {}, {}},
        {m("C&heques"), m("&Importar base de cheques devolvidos"), m("Cheques devolvidos"), {}, {}},

        {m("&Relatórios"), m("&Resumo de vendas"), m("Resumo de vendas"), QKeySequence(Qt::Key_F9), {}, true},
        {m("&Relatórios"), m("&Acerto do funcionário"), m("Acerto do funcionário"), {}, {}},
        {m("&Relatórios"), m("A&bastecimentos"), m("Relatório de abastecimentos"), {}, {}},
        {m("&Relatórios"), m("&Mix de vendas"), m("Mix de vendas"), {}, {}},
        {m("&Relatórios"), m("&Comandas canceladas"), m("Comandas canceladas"), {}, {}},

        {m("&Integrações"), m("&Atualização de dados"), m("Atualização de dados"), QKeySequence(Qt::Key_F10), {}, true},
        {m("&Integrações"), m("Atualização de &estoque e saldo"), m("Atualização de estoque e saldo"), {}, {}},
        {m("&Integrações"), m("E&xportar caixas"), m("Exportação de caixas"), {}, {}},
        {m("&Integrações"), m("&Servidor PDV"), m("Servidor PDV"), {}, {}},
        {m("&Integrações"), m("&Parceiros e fidelidade"), m("Parceiros e fidelidade"), {}, {}},
        {m("&Integrações"), m("&Terminais POS"), m("Terminais POS"), {}, {}},
        {m("&Integrações"), m("&Mesas e comandas"), m("Mesas e comandas"), {}, {}},

        {m("&Sistema"), m("&Configurações"), m("Configurações"), QKeySequence(Qt::Key_F11), &abraConfiguracoes, true},
        {m("&Sistema"), m("&Manutenção"), m("Manutenção"), {}, &abraManutencao},
        {m("&Sistema"), m("Ca&lculadora"), m("Calculadora"), QKeySequence(Qt::ALT | Qt::Key_F9), &abraCalculadora},
        {m("&Sistema"), m("&Sair"), m("Sair"), QKeySequence(Qt::ALT | Qt::Key_X), &saia, true},
    };
    return entradas;
}

QString MensagemModuloIndisponivel(const EntradaMenu& entrada) { return MensagemModuloIndisponivel(entrada.modulo); }
